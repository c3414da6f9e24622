#pragma once

#include <string>
#include <string_view>

#include "platform/linux/printer_wait.h"
#include "platform/printer_device.h"
#include "platform/step_boundary.h"

namespace keldo {

// The system printer as a path: a regular file (created or truncated), a character device such as
// /dev/usb/lp0, or a FIFO (whose open waits for its reader).
class FilePrinterDevice final : public PrinterDevice {
 public:
  // Interrupted opens and writes pass a step boundary, so the abort key reaches a blocked run.
  FilePrinterDevice(std::string path, StepBoundary& steps);
  ~FilePrinterDevice() override;

  void Open() override;
  void WritePieces(std::span<const std::string_view> pieces) override;
  bool BuffersAcrossLines() const override { return regular_file_; }
  void CloseWithin(std::string_view last_bytes) override;

 private:
  std::string path_;
  StepBoundary& steps_;
  BoundedWriter writer_;
  int fd_ = -1;
  bool regular_file_ = false;
};

}  // namespace keldo
