#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/text_encoding.h"

namespace keldo {

// What the console's descriptor is.
enum class ConsoleOutput {
  kPlain,         // a file or a pipe: plain lines, fully buffered
  kDumbTerminal,  // a terminal without escape sequences: plain lines, each written at its end
  kTerminal,      // ANSI cursor moves and colours, each line written at its end
};

// A terminal whose TERM is unset, empty or "dumb" is given plain lines.
ConsoleOutput ConsoleOutputOf(bool is_terminal, const char* term);

// The console on a file descriptor. On a terminal: ANSI cursor moves and colours, each line
// written out at its end. Otherwise: plain lines without any escape sequence; what would have
// been placed on a new line starts one.
class StreamConsole final : public Console {
 public:
  StreamConsole(int fd, ConsoleOutput output, const std::string& encoding);
  ~StreamConsole() override;

  void ClearScreen() override;
  void Write(std::string_view text) override;
  void EndLine() override;
  void WriteLine(std::string_view text) override;
  void StartNewLine() override;
  void EndTypedLine(bool echoed) override;
  bool HasScreen() const override { return terminal_; }
  void MoveCursor(int row, int column) override;
  void SaveCursor() override;
  void RestoreCursor() override;
  void SetColour(int colour) override;
  void Flush() override;
  void GiveBack() override;
  ScreenSize Size() override;
  void WriteControl(std::string_view sequence) override;
  void ReserveBottomRow(int rows) override;
  bool TakeBottomRowReleased() override;

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // The text as it goes out: converted from CP932 when the console's encoding differs. A print
  // run writes the same line message for every printed line: converted once.
  std::string_view Converted(std::string_view text) {
    if (converter_.is_identity()) return text;
    if (text == std::string_view(last_text_)) return last_converted_;
    return ConvertAnew(text);
  }
  std::string_view ConvertAnew(std::string_view text);
  // Buffers bytes, writing the buffer out when they do not fit.
  void Emit(std::string_view bytes) {
    if (bytes.size() > kBufferSize - used_) return EmitLarge(bytes);
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void EmitLarge(std::string_view bytes);
  void WriteOut(std::string_view bytes) const;

  int fd_;
  bool terminal_;
  bool line_at_a_time_;  // someone reads it as it comes: each line is written at its end
  bool watching_size_ = false;
  ScreenSize size_;
  EncodingConverter converter_;
  std::unique_ptr<char[]> buffer_;  // kBufferSize bytes, the first used_ of them written to
  std::size_t used_ = 0;
  std::string last_text_;  // the text last written, and its conversion
  std::string last_converted_;
  bool line_open_ = false;
};

}  // namespace keldo
