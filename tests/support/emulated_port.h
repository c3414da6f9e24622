#pragma once

#include <cstdint>

#include "platform/printer_interface.h"
#include "printer/system_printer.h"

namespace keldo::test {

// An 8255 whose printer is the system printer output, always ready: a stand-in for a real port,
// so that the byte-by-byte handshake runs against a printer. The strobe's falling edge hands the
// data byte over.
class EmulatedPort final : public PrinterInterface {
 public:
  explicit EmulatedPort(SystemPrinter& printer) : printer_(printer) {}

  std::uint8_t Read(std::uint16_t port) override { return port == kStatusPort ? kReadyBit : 0; }
  void Write(std::uint16_t port, std::uint8_t value) override;

 private:
  SystemPrinter& printer_;
  std::uint8_t data_ = 0;
  bool strobe_low_ = false;
};

}  // namespace keldo::test
