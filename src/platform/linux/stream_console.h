#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/encoding.h"

namespace keldo {

// The console on a file descriptor. On a terminal: ANSI cursor moves and colours, each line
// written out at its end. Otherwise: plain lines without any escape sequence, fully buffered;
// what would have been placed on a new line starts one.
class StreamConsole final : public Console {
 public:
  StreamConsole(int fd, bool terminal, const std::string& encoding);
  ~StreamConsole() override;

  void ClearScreen() override;
  void Write(std::string_view text) override;
  void EndLine() override;
  void StartNewLine() override;
  void EndTypedLine(bool echoed) override;
  bool HasScreen() const override { return terminal_; }
  void MoveCursor(int row, int column) override;
  void SaveCursor() override;
  void RestoreCursor() override;
  void SetColour(int colour) override;
  void Flush() override;
  void GiveBack() override;

 private:
  void Emit(std::string_view bytes);

  int fd_;
  bool terminal_;
  EncodingConverter converter_;
  std::string buffer_;
  std::string lastText_;  // the text last written, and its conversion
  std::string lastConverted_;
  bool line_open_ = false;
};

}  // namespace keldo
