#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/error_output.h"
#include "platform/printer_device.h"
#include "platform/printer_interface.h"
#include "platform/step_boundary.h"
#include "support/screen_model.h"

namespace keldo::test {

// What happened, in order, across the console and the printer: "console: <line>" for every ended
// console line (UTF-8), "open", "write <n>" for every device write, "close".
using Timeline = std::vector<std::string>;

// A console that keeps its lines (converted to UTF-8), every call, and the screen they made.
// With has_screen false it stands for plain lines: cursor moves and colours place nothing, and a
// move ends an open line.
class MemoryConsole final : public Console {
 public:
  explicit MemoryConsole(Timeline* timeline = nullptr) : timeline_(timeline) {}

  void ClearScreen() override;
  void Write(std::string_view text) override;
  void EndLine() override;
  void StartNewLine() override;
  void EndTypedLine(bool echoed) override;
  bool HasScreen() const override { return has_screen; }
  void MoveCursor(int row, int column) override;
  void SaveCursor() override;
  void RestoreCursor() override;
  void SetColour(int colour) override;
  void Flush() override { calls.push_back("flush"); }
  void GiveBack() override { calls.push_back("give back"); }
  // The screen's size when it has one and `tells_size` is set, as a terminal answers TIOCGWINSZ.
  ScreenSize Size() override;
  // Recorded as "control <the sequence, ESC shown as \e>" and played on the screen.
  void WriteControl(std::string_view sequence) override;
  void ReserveBottomRow(int rows) override { reserved_bottom_row = rows; }
  bool TakeBottomRowReleased() override { return std::exchange(bottom_row_released, false); }

  std::vector<std::string> lines;  // ended lines, UTF-8
  std::string open_line;           // text written since the last line end, UTF-8
  std::vector<std::string> calls;
  ScreenModel screen;
  bool has_screen = true;
  bool tells_size = false;
  int reserved_bottom_row = 0;       // as the progress row last said
  bool bottom_row_released = false;  // set by a test: a stop (Ctrl+Z) gave the row back

 private:
  Timeline* timeline_;
  bool line_open_ = false;
};

// A printer device that keeps the byte stream and records what it is handed and what it writes,
// holding bytes as a stream destination does, or as a regular file does; it can fail a chosen
// write with an errno, mapped as the Linux layer maps it.
class MemoryPrinterDevice final : public BufferingPrinterDevice {
 public:
  explicit MemoryPrinterDevice(Timeline* timeline = nullptr) : timeline_(timeline) {}

  void Open() override;
  void Write(std::span<const std::string_view> pieces, Push push) override;
  void CancelJob() override;
  // With a printer that lags: the end of the job waits, one slice at a time, until it has taken
  // every byte.
  void Finish() override;
  void CloseWithin() override;
  std::optional<std::uint64_t> BytesTaken() const override;

  std::string bytes;
  std::vector<Push> pushes;  // of every write handed over
  std::vector<std::size_t> write_sizes;
  std::vector<std::vector<std::size_t>> piece_sizes;   // of every write: the size of each piece
  std::vector<std::vector<const char*>> piece_starts;  // of every write: where each piece lay
  bool opened = false;
  bool closed = false;
  bool cancelled = false;
  bool buffers_across_lines = false;              // set before the open: a regular file
  std::optional<int> open_errno;                  // fail the open with this errno
  std::optional<std::pair<int, int>> fail_write;  // (write index from 0, errno)
  // Out of paper (ENOSPC) at the write that would take the bytes past this many.
  std::optional<std::size_t> paper_bytes;
  // A printer that tells what it has taken (as a socket's acknowledgements do): every byte
  // written but the last `printer_lag`. The end of the job takes `lag_taken_per_slice` more in
  // each slice of its wait, telling `waits` after each.
  std::optional<std::size_t> printer_lag;
  std::size_t lag_taken_per_slice = 1;
  StepBoundary* waits = nullptr;

 private:
  // One write of all the pieces: recorded as one "write <n>".
  void Transfer(std::span<const std::string_view> pieces) override;

  Timeline* timeline_;
};

// Hands the device `bytes` as one write: by default a printed line, which a stream destination
// writes at once.
void WriteTo(PrinterDevice& device, std::string_view bytes,
             PrinterDevice::Push push = PrinterDevice::Push::kLine);

// A printer interface that records every port access and stays busy for a number of status reads
// before each byte.
class RecordingPort final : public PrinterInterface {
 public:
  struct Access {
    char kind;  // 'r' or 'w'
    std::uint16_t port;
    std::uint8_t value;
    bool operator==(const Access&) const = default;
  };

  explicit RecordingPort(int busy_reads_per_byte = 0) : busy_reads_per_byte_(busy_reads_per_byte) {}

  std::uint8_t Read(std::uint16_t port) override;
  void Write(std::uint16_t port, std::uint8_t value) override;

  std::vector<Access> accesses;
  std::string bytes_strobed;  // data bytes on the port at each strobe's falling edge

 private:
  int busy_reads_per_byte_;
  int busy_left_ = -1;
  std::uint8_t data_ = 0;
};

// A step boundary that counts its checks, and marks them in a port's access log.
class CountingStepBoundary final : public StepBoundary {
 public:
  explicit CountingStepBoundary(RecordingPort* port = nullptr) : port_(port) {}
  void Serve() override;
  int checks = 0;

 private:
  RecordingPort* port_;
};

class MemoryErrorOutput final : public ErrorOutput {
 public:
  void Write(std::string_view text) override;
  std::string text;  // UTF-8
};

}  // namespace keldo::test
