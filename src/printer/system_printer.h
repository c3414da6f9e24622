#pragma once

#include <string>
#include <string_view>

#include "platform/printer_device.h"

namespace keldo {

// The system printer output: the set-up sequence and every line end, and, through the emulated
// printer interface, the line bytes. Opens the device at the first write of the run and passes
// every byte on unchanged, adding nothing. A device sees each line's bytes before its line end;
// a regular file may hold bytes across lines.
class SystemPrinter {
 public:
  explicit SystemPrinter(PrinterDevice& device) : device_(device) {}

  void Write(std::string_view bytes) {
    if (!open_) Open();
    buffer_.append(bytes);
  }
  void WriteByte(char byte) {
    if (!open_) Open();
    buffer_.push_back(byte);
  }
  // CR LF; the line's bytes are written out before it.
  void EndLine();
  // A point where a device must have received everything so far (after the set-up sequence).
  void LineBoundary();
  // Every byte handed over reaches the device; errors end the run.
  void WriteOut();
  // The normal end: everything written out and the job complete at the device, before the
  // closing message; errors end the run.
  void Finish();
  // The end of the run: what was handed over and not yet written out (after an error or a stop)
  // gets a bounded wait, without reporting errors, and the device is closed.
  void Close();

 private:
  void Open();

  PrinterDevice& device_;
  std::string buffer_;
  bool open_ = false;
  bool closed_ = false;
  // After a stop in a write, bytes handed over wait for the close, behind the device's rest;
  // after a failure, nothing more is written.
  enum class State { kWriting, kStopped, kFailed } state_ = State::kWriting;
};

}  // namespace keldo
