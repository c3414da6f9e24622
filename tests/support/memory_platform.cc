/*
 * In-memory console, printer, port and error output that record what is done to them for tests to
 * check. Console and printer can share one timeline, which shows the order of events across both.
 * The console keeps a text log of lines besides the emulated screen, and has_screen decides
 * whether cursor, colour and control calls reach that screen. Planned printer failures are raised
 * after the attempt has been recorded.
 */
#include "support/memory_platform.h"

#include <algorithm>
#include <cerrno>

#include "platform/linux/printer/printer_errors.h"
#include "platform/text_encoding.h"

namespace keldo::test {

void MemoryConsole::ClearScreen() {
  calls.push_back("clear");
  if (timeline_ != nullptr) timeline_->push_back("clear");
  if (has_screen) {
    if (line_open_) {  // the log keeps the text of a line that the clear cut off
      lines.push_back(open_line);
      open_line.clear();
    }
    screen.Clear();
    line_open_ = false;
  } else {
    StartNewLine();
  }
}

void MemoryConsole::Write(std::string_view text) {
  const std::string utf8 = Utf8FromSjis(text);
  calls.push_back("write " + utf8);
  open_line += utf8;
  screen.Put(text);
  // An empty write opens no line, so a following StartNewLine adds no blank one.
  if (!text.empty()) line_open_ = true;
}

void MemoryConsole::EndLine() {
  calls.push_back("end line");
  if (timeline_ != nullptr) timeline_->push_back("console: " + open_line);
  lines.push_back(open_line);
  open_line.clear();
  screen.NewLine();
  line_open_ = false;
}

void MemoryConsole::StartNewLine() {
  if (line_open_) EndLine();
}

void MemoryConsole::EndTypedLine(bool echoed) {
  // Unlike StartNewLine, this ends the line even when nothing was written on it.
  calls.push_back(echoed ? "typed line end, echoed" : "typed line end");
  EndLine();
}

void MemoryConsole::MoveCursor(int row, int column) {
  calls.push_back("move " + std::to_string(row) + "," + std::to_string(column));
  if (has_screen) {
    screen.MoveTo(row, column);
  } else {
    StartNewLine();
  }
}

void MemoryConsole::SaveCursor() {
  calls.push_back("save");
  if (has_screen) screen.Save();
}

void MemoryConsole::RestoreCursor() {
  calls.push_back("restore");
  if (has_screen) screen.Restore();
}

void MemoryConsole::SetColour(int colour) {
  calls.push_back("colour " + std::to_string(colour));
  if (has_screen) screen.SetColour(colour);
}

ScreenSize MemoryConsole::Size() {
  if (!has_screen || !tells_size) return {};
  return ScreenSize{screen.rows(), screen.columns()};
}

void MemoryConsole::WriteControl(std::string_view sequence) {
  std::string shown = "control ";
  // ESC is spelled \e so that the recorded call stays readable.
  for (const char c : sequence) shown += c == '\x1B' ? std::string("\\e") : std::string(1, c);
  calls.push_back(shown);
  if (timeline_ != nullptr) timeline_->push_back("console control");
  if (has_screen) screen.Control(sequence);
}

void MemoryPrinterDevice::Open() {
  if (timeline_ != nullptr) timeline_->push_back("open");
  if (open_errno) ThrowPrinterError(*open_errno, PrinterPhase::kOpen);
  opened = true;
  BufferAcrossLines(buffers_across_lines);
}

void MemoryPrinterDevice::Write(std::span<const std::string_view> pieces, Push push) {
  // Recorded here because Transfer is not told the push.
  pushes.push_back(push);
  BufferingPrinterDevice::Write(pieces, push);
}

void MemoryPrinterDevice::Transfer(std::span<const std::string_view> pieces) {
  // Taken before this transfer's size is added, so fail_write counts transfers from 0.
  const int index = static_cast<int>(write_sizes.size());
  std::size_t size = 0;
  piece_sizes.emplace_back();
  piece_starts.emplace_back();
  for (const std::string_view piece : pieces) {
    size += piece.size();
    piece_sizes.back().push_back(piece.size());
    // Only the address is kept; the text behind it may be gone after the call.
    piece_starts.back().push_back(piece.data());
  }
  write_sizes.push_back(size);
  if (timeline_ != nullptr) timeline_->push_back("write " + std::to_string(size));
  if (fail_write && fail_write->first == index) {
    ThrowPrinterError(fail_write->second, PrinterPhase::kWrite);
  }
  // The min keeps the unsigned subtraction from wrapping when more than paper_bytes is already
  // held. With 100 bytes of paper and 90 used, 10 more fit, while 11 are refused whole.
  if (paper_bytes && size > *paper_bytes - std::min(bytes.size(), *paper_bytes)) {
    ThrowPrinterError(ENOSPC, PrinterPhase::kWrite);
  }
  for (const std::string_view piece : pieces) bytes.append(piece);
}

void MemoryPrinterDevice::CancelJob() {
  cancelled = true;
  if (timeline_ != nullptr) timeline_->push_back("cancel");
}

std::optional<std::uint64_t> MemoryPrinterDevice::BytesTaken() const {
  if (!printer_lag) return std::nullopt;
  // The lag is capped at what was sent: of 100 bytes, a lag of 30 leaves 70 taken and a lag of 200
  // leaves 0.
  return bytes.size() - std::min(*printer_lag, bytes.size());
}

void MemoryPrinterDevice::Finish() {
  if (!printer_lag) return;
  *printer_lag = std::min(*printer_lag, bytes.size());
  // lag_taken_per_slice must be above zero for the lag to shrink. A lag of 10 at 4 per slice goes
  // to 6, 2 and 0, which makes three waits.
  while (*printer_lag > 0) {
    *printer_lag -= std::min(*printer_lag, lag_taken_per_slice);
    if (timeline_ != nullptr) timeline_->push_back("job end wait");
    if (waits != nullptr) waits->PrinterWaited();
  }
}

void MemoryPrinterDevice::CloseWithin() {
  // Buffered bytes are added directly, past Transfer, so they leave no write size and meet neither
  // fail_write nor the paper limit.
  bytes.append(ExtractBuffered());
  closed = true;
  if (timeline_ != nullptr) timeline_->push_back("close");
}

void WriteTo(PrinterDevice& device, std::string_view bytes, PrinterDevice::Push push) {
  device.Write({&bytes, 1}, push);
}

std::uint8_t RecordingPort::Read(std::uint16_t port) {
  // Negative means that no read has come since the last strobe. With two busy reads per byte,
  // status reads give 0, 0 and then kReadyBit.
  if (busy_left_ < 0) busy_left_ = busy_reads_per_byte_;
  std::uint8_t value = 0;
  if (port == kStatusPort) {
    value = busy_left_ > 0 ? 0x00 : kReadyBit;
    if (busy_left_ > 0) --busy_left_;
  }
  accesses.push_back({'r', port, value});
  return value;
}

void RecordingPort::Write(std::uint16_t port, std::uint8_t value) {
  accesses.push_back({'w', port, value});
  if (port == kDataPort) data_ = value;
  // There is no edge test, so strobing low twice in a row records the byte twice.
  if (port == kControlPort && value == kStrobeLow) {
    bytes_strobed.push_back(static_cast<char>(data_));
    busy_left_ = -1;  // the next byte waits again
  }
}

void CountingStepBoundary::Serve() {
  ++checks;
  // The entry among the port accesses shows between which reads and writes the check fell.
  if (port_ != nullptr) port_->accesses.push_back({'c', 0, 0});
}

void MemoryErrorOutput::Write(std::string_view data) { text += Utf8FromSjis(data); }

}  // namespace keldo::test
