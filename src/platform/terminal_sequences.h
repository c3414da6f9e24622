#pragma once

#include <string>

namespace keldo::terminal_sequences {

// The ANSI (ECMA-48) and DEC sequences that keldo writes to a terminal: the console's, the
// progress row's and those the signal handler writes when it gives the terminal back. They are
// character arrays, so that the handler can copy them without allocating.

// The terminal's one saved cursor (DEC ESC 7 and ESC 8).
inline constexpr char kSaveCursor[] = {'\x1B', '7', '\0'};
inline constexpr char kRestoreCursor[] = {'\x1B', '8', '\0'};
// Down one line, scrolling on the bottom row; the column is kept (ESC D).
inline constexpr char kIndex[] = {'\x1B', 'D', '\0'};
// The control sequence introducer, in front of a sequence's numbers.
inline constexpr char kCsi[] = "\x1B[";
inline constexpr char kCursorUp[] = "\x1B[A";
inline constexpr char kHome[] = "\x1B[H";
// The scrolling region back to every row; this homes the cursor.
inline constexpr char kWholeScreen[] = "\x1B[r";
inline constexpr char kEraseScreen[] = "\x1B[2J";
inline constexpr char kEraseBelow[] = "\x1B[J";
inline constexpr char kEraseLine[] = "\x1B[2K";
inline constexpr char kEraseLineEnd[] = "\x1B[K";
inline constexpr char kShowCursor[] = "\x1B[?25h";
// The terminal's own foreground colour.
inline constexpr char kDefaultColour[] = "\x1B[39m";
// The console's colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 yellow, 7
// white) as SGR foreground colours; white, the colour of all ordinary text, is the terminal's own
// foreground so that text stays readable on a light background.
inline constexpr const char* kForeground[8] = {"\x1B[30m", "\x1B[34m", "\x1B[32m", "\x1B[36m",
                                               "\x1B[31m", "\x1B[35m", "\x1B[33m", kDefaultColour};

// The cursor to a row and a column, each from 1.
inline std::string CursorTo(int row, int column) {
  return kCsi + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The scrolling region from row `top` to row `bottom`; this homes the cursor.
inline std::string ScrollingRegion(int top, int bottom) {
  return kCsi + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}

}  // namespace keldo::terminal_sequences
