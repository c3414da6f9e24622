#pragma once

#include <cstdint>
#include <string_view>

#include "platform/printer_interface.h"
#include "printer/system_printer.h"

namespace keldo {

// The printer interface when no parallel port is named: an 8255 whose printer is the system
// printer output itself, always ready. The strobe's active edge hands the data byte over.
class EmulatedPort final : public PrinterInterface {
 public:
  explicit EmulatedPort(SystemPrinter& printer) : printer_(printer) {}

  std::uint8_t Read(std::uint16_t port) override;
  void Write(std::uint16_t port, std::uint8_t value) override;

  // The same as the handshake for each byte in turn, for an interface that is always ready.
  void TakeBytes(std::string_view bytes) { printer_.Write(bytes); }

 private:
  SystemPrinter& printer_;
  std::uint8_t data_ = 0;
  bool strobe_low_ = false;
};

}  // namespace keldo
