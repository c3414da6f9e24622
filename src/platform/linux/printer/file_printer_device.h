#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/linux/printer/printer_wait.h"
#include "platform/printer_device.h"
#include "platform/step_boundary.h"

namespace keldo {

// The system printer as a path: a regular file (created or truncated), a character device such as
// /dev/usb/lp0, or a FIFO (whose open waits for its reader). A regular file is written in blocks
// across lines; the others get each line at once.
class FilePrinterDevice final : public BufferingPrinterDevice {
 public:
  // Interrupted opens and writes pass a step boundary, so the abort key reaches a blocked run.
  FilePrinterDevice(std::string path, StepBoundary& steps);
  // Standard output (KELDO_PRN=-), inherited: a terminal, or a descriptor closed when keldo
  // started, is not ready; the descriptor is neither closed nor given other flags.
  FilePrinterDevice(int inherited_fd, bool open_at_start, StepBoundary& steps);
  ~FilePrinterDevice() override;

  void Open() override;
  void CloseWithin() override;

 private:
  void Transfer(std::span<const std::string_view> pieces) override;
  void OpenInherited();
  [[noreturn]] void ThrowWriteError(int err) const;

  std::string path_;
  StepBoundary& steps_;
  BoundedWriter writer_;
  int fd_ = -1;
  int inherited_fd_ = -1;
  bool open_at_start_ = true;
};

}  // namespace keldo
