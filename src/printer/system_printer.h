#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_device.h"

namespace keldo {

// The system printer output: the set-up sequence, the line ends and, on the default line path,
// the printed lines themselves. Opens the device at the first write of the run and passes every
// byte on unchanged, adding nothing. A stream destination (a device, a FIFO, a socket, a CUPS job)
// gets each printed line with its line end in one write of one piece, straight from the caller's
// buffer (a plain write of one piece costs less than a gathering write of two); bytes without a
// printed line (the set-up sequence, bare line ends) wait for the next line boundary, so that
// bare line ends that follow one another go out together. A regular file gathers bytes across
// lines into large blocks, holding one copy of a line that is sent again.
class SystemPrinter {
 public:
  static constexpr std::string_view kLineEnd = "\r\n";

  explicit SystemPrinter(PrinterDevice& device) : device_(device) {}

  // Bytes that end no line (the set-up sequence, or line bytes that came through a port).
  void Write(std::string_view bytes);
  // A printed line that ends with its CR LF (the caller's buffer holds both, so that they go out
  // as one piece). `again`: the same, unchanged bytes as the previous WriteLine (a bar line sent
  // several times), which a regular file then does not copy again.
  void WriteLine(std::string_view line_and_end, bool again = false) {
    // The usual case of a stream destination, inline: the line goes out at once.
    if (open_ && !blocks_ && state_ == State::kWriting && pieces_.empty()) {
      return SendAlone(line_and_end);
    }
    WriteLineSlow(line_and_end, again);
  }
  // A bare line end (CR LF).
  void EndLine();
  // A point where a stream destination must have received everything so far: after the set-up
  // sequence, before a line's console message.
  void LineBoundary() {
    if (!pieces_.empty() && (!blocks_ || held_bytes_ >= kFileBlock)) WriteOut();
  }
  // Every byte handed over reaches the device; errors end the run.
  void WriteOut();
  // The normal end: everything written out and the job complete at the device, before the
  // closing message; errors end the run.
  void Finish();
  // The end of the run: what was handed over and not yet written out (after a stop) gets a
  // bounded wait, without reporting errors, and the device is closed. After a failure nothing
  // more is written.
  void Close();

 private:
  // A regular file is written in blocks of this size: larger than cat's 128 KiB, since a file on
  // disk then costs the kernel about a quarter less time per byte (measured on ext4).
  static constexpr std::size_t kFileBlock = 1024 * 1024;

  // A run of held bytes; a line sent again is a second piece over the same bytes.
  struct Piece {
    std::size_t offset;
    std::size_t size;
  };

  void Open();
  // WriteLine's other cases: the first write of the run, a regular file's block, after a stop or
  // a failure.
  void WriteLineSlow(std::string_view line_and_end, bool again);
  // Appends to the held bytes; returns where they lie.
  Piece Hold(std::string_view bytes);
  void AddPiece(Piece piece);
  // One device write of the held pieces followed by `tail`.
  void Send(std::string_view tail);
  // The same when nothing is held.
  void SendAlone(std::string_view bytes);
  // One device write: a stop or a failure in it sets the state and drops what is held.
  template <typename DeviceWrite>
  void Transfer(DeviceWrite write);
  void Drop();

  PrinterDevice& device_;
  std::string held_;
  std::vector<Piece> pieces_;
  std::size_t held_bytes_ = 0;  // of all pieces, a repeated line counted each time
  Piece last_line_{0, 0};
  // last_line_, with its line end, lies in held_ (a regular file's block).
  bool last_line_held_ = false;
  std::vector<std::string_view> views_;  // the pieces of one device write, reused
  bool open_ = false;
  bool closed_ = false;
  bool blocks_ = false;  // the device takes bytes across lines (a regular file)
  // After a stop in a write, bytes handed over wait for the close, behind the device's rest;
  // after a failure, nothing more is written.
  enum class State { kWriting, kStopped, kFailed } state_ = State::kWriting;
};

}  // namespace keldo
