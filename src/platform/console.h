#pragma once

#include <string_view>

namespace keldo {

// A terminal's size; zero rows when it is not known.
struct ScreenSize {
  int rows = 0;
  int columns = 0;
  bool operator==(const ScreenSize&) const = default;
};

// The console screen; abstract so that tests can model rows, columns and colours. Text is CP932;
// rows and columns count from 1.
class Console {
 public:
  static constexpr int kYellow = 6;
  static constexpr int kWhite = 7;

  virtual ~Console() = default;

  virtual void ClearScreen() = 0;
  virtual void Write(std::string_view text) = 0;
  virtual void EndLine() = 0;
  // Ends the open line, if any: what follows starts at column 1.
  virtual void StartNewLine() = 0;
  // The user's Return ended the open line: when the terminal echoed it the cursor has already
  // moved, otherwise a line end is written.
  virtual void EndTypedLine(bool echoed) = 0;
  // False for plain lines (not a terminal): there are no rows or columns to place text at.
  virtual bool HasScreen() const = 0;
  virtual void MoveCursor(int row, int column) = 0;
  virtual void SaveCursor() = 0;
  virtual void RestoreCursor() = 0;
  virtual void SetColour(int colour) = 0;
  // Everything written so far reaches the screen; called before any wait.
  virtual void Flush() = 0;
  // Default colour, cursor shown, terminal modes restored.
  virtual void GiveBack() = 0;

  // The terminal's size, read again after each change of it; zero rows on plain lines or when the
  // terminal does not say.
  virtual ScreenSize Size() { return {}; }
  // Escape sequences (ASCII) for the terminal itself, written unconverted; plain lines take none.
  virtual void WriteControl(std::string_view /*sequence*/) {}
  // The bottom row of `rows` is kept apart from the messages by the scrolling region (0: no
  // longer): a stop (Ctrl+Z) gives it back before keldo stops. What was written before is
  // written out first.
  virtual void ReserveBottomRow(int /*rows*/) {}
  // True once after a stop gave the kept bottom row back: it is to be taken and drawn anew.
  virtual bool TakeBottomRowReleased() { return false; }

  // Write, then EndLine; one call, since a print run writes a line message for every line.
  virtual void WriteLine(std::string_view text) {
    Write(text);
    EndLine();
  }
  // An integer as a blank (or "-"), its digits and one trailing blank: 6 prints " 6 ".
  void WriteInteger(int value);
};

}  // namespace keldo
