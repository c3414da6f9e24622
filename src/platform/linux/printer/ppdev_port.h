#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/printer_interface.h"

namespace keldo {

// The printer interface as a real parallel port through Linux ppdev ("/dev/parportN"). The port
// is opened and claimed at its first access, so a run that prints nothing never touches it.
class PpdevPort final : public PrinterInterface {
 public:
  explicit PpdevPort(std::string path) : path_(std::move(path)) {}
  ~PpdevPort() override;

  std::uint8_t Read(std::uint16_t port) override;
  void Write(std::uint16_t port, std::uint8_t value) override;

 private:
  void Claim();

  std::string path_;
  int fd_ = -1;
};

}  // namespace keldo
