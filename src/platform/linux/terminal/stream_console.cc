#include "platform/linux/terminal/stream_console.h"

#include <string_view>

#include "platform/linux/terminal/terminal_release.h"
#include "platform/linux/terminal/terminal_size.h"
#include "platform/linux/terminal/write_all.h"
#include "platform/terminal_sequences.h"

namespace keldo {

namespace seq = terminal_sequences;

ConsoleOutput ConsoleOutputOf(bool is_terminal, const char* term) {
  if (!is_terminal) return ConsoleOutput::kPlain;
  if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") {
    return ConsoleOutput::kDumbTerminal;
  }
  return ConsoleOutput::kTerminal;
}

StreamConsole::StreamConsole(int fd, ConsoleOutput output, const std::string& encoding)
    : fd_(fd),
      terminal_(output == ConsoleOutput::kTerminal),
      line_at_a_time_(output != ConsoleOutput::kPlain),
      converter_(encoding, "CP932", Unconvertible::kEscape),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
  if (terminal_) terminal_release::SetConsole(fd_);
}

StreamConsole::~StreamConsole() {
  Flush();
  if (terminal_) terminal_release::SetConsole(-1);
}

void StreamConsole::StartNewLine() {
  if (line_open_) EndLine();
}

void StreamConsole::EndTypedLine(bool echoed) {
  if (echoed) {
    line_open_ = false;
  } else {
    EndLine();
  }
}

void StreamConsole::ClearScreen() {
  if (terminal_) {
    Emit(seq::kHome);
    Emit(seq::kEraseScreen);
    line_open_ = false;
  } else {
    StartNewLine();
  }
}

std::string_view StreamConsole::ConvertAnew(std::string_view text) {
  last_text_ = text;
  last_converted_ = converter_.Convert(text);
  return last_converted_;
}

void StreamConsole::Write(std::string_view text) {
  if (text.empty()) return;
  Emit(Converted(text));
  line_open_ = true;
}

void StreamConsole::EndLine() {
  if (used_ == kBufferSize) Flush();
  buffer_[used_++] = '\n';
  line_open_ = false;
  if (line_at_a_time_) Flush();
}

void StreamConsole::WriteLine(std::string_view text) {
  if (!text.empty()) Emit(Converted(text));  // an empty line keeps the cached conversion
  EndLine();
}

void StreamConsole::EmitLarge(std::string_view bytes) {
  Flush();
  if (bytes.size() < kBufferSize) return Emit(bytes);
  WriteOut(bytes);  // straight from the caller's bytes
}

void StreamConsole::MoveCursor(int row, int column) {
  if (terminal_) {
    Emit(seq::CursorTo(row, column));
  } else {
    StartNewLine();
  }
}

// The terminal's one saved cursor: a stop meanwhile must know that it holds where the messages
// end, once the terminal has it.
void StreamConsole::SaveCursor() {
  if (!terminal_) return;
  Emit(seq::kSaveCursor);
  Flush();
  terminal_release::SetCursorSaved(true);
}

void StreamConsole::RestoreCursor() {
  if (!terminal_) return;
  Emit(seq::kRestoreCursor);
  Flush();
  terminal_release::SetCursorSaved(false);
}

void StreamConsole::SetColour(int colour) {
  if (!terminal_) return;
  Emit(seq::kForeground[colour & 7]);
}

void StreamConsole::Flush() {
  WriteOut({buffer_.get(), used_});
  used_ = 0;
}

void StreamConsole::WriteOut(std::string_view bytes) const {
  // A console that cannot be written loses its text, not the print run.
  WriteAll(fd_, bytes.data(), bytes.size());
}

ScreenSize StreamConsole::Size() {
  if (!terminal_) return {};
  // Watched from the first question on: a run that never asks never handles SIGWINCH.
  if (!watching_size_) {
    WatchTerminalSize();
    watching_size_ = true;
    size_ = ReadTerminalSize(fd_);
  } else if (TakeTerminalResized()) {
    size_ = ReadTerminalSize(fd_);
  }
  return size_;
}

void StreamConsole::WriteControl(std::string_view sequence) {
  if (terminal_) Emit(sequence);
}

void StreamConsole::ReserveBottomRow(int rows) {
  if (!terminal_) return;
  Flush();  // what a stop would give back must be on the terminal first
  terminal_release::ReserveBottomRow(rows);
}

bool StreamConsole::TakeBottomRowReleased() {
  return terminal_ && terminal_release::TakeTakenAgain();
}

void StreamConsole::GiveBack() {
  // Nothing more is written on plain output: a declined dialogue ends on its question.
  if (terminal_) {
    Emit(seq::kDefaultColour);
    Emit(seq::kShowCursor);
  }
  Flush();
}

}  // namespace keldo
