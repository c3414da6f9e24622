#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace keldo::preview {

// The two families of command sets keldo speaks: NEC PC-PR and Epson ESC/P (whose Japanese and
// Western set-ups draw alike).
enum class CommandFamily { kPcpr, kEscp };

// Positions on the paper are held in fixed units fine enough for both printers' pitches:
// horizontally 1/1440 inch (a 160 dpi dot is 9, a 180 dpi dot 8, a 12 cpi cell 120),
// vertically 1/360 inch (a 180 dpi pin is 2, a 1/8 inch line 45, a 1/6 inch line 60).
inline constexpr int kUnitsPerInchX = 1440;
inline constexpr int kUnitsPerInchY = 360;
// Both printers fire 24 pins at 1/180 inch: one graphics band is 48 vertical units. A 1/8 inch
// line (keldo's set-up) is 22.5 pins, so the bands of successive bar lines overlap and the bars
// run on unbroken; a 12 cpi text cell is 13.33 PC-PR dots (160 dpi) or 15 ESC/P dots (180 dpi).
inline constexpr int kPinsPerColumn = 24;
inline constexpr int kVerticalDpi = 180;
inline constexpr int kPinHeight = kUnitsPerInchY / kVerticalDpi;
// Fanfold paper of 11 inches, on a wide carriage of 13.6 inches (136 columns at 10 cpi): what
// would print past the right edge is dropped.
inline constexpr int kPageLength = 11 * kUnitsPerInchY;
// The form lengths that --page-length takes, in vertical units: from 1 inch to 22 (two of the
// longest fanfold), so that a page's picture stays a few megabytes.
inline constexpr int kShortestPage = kUnitsPerInchY;
inline constexpr int kLongestPage = 22 * kUnitsPerInchY;
inline constexpr int kCarriageWidth = 136 * kUnitsPerInchX / 10;

// The geometry of one command set: graphics columns per inch horizontally.
constexpr int GraphicsDpi(CommandFamily set) { return set == CommandFamily::kPcpr ? 160 : 180; }

// A run of identical graphics columns; dots has bit 23 for the top pin.
struct DotColumns {
  int x = 0;
  int y = 0;
  int count = 0;
  int width = 0;  // of one column, in horizontal units
  std::uint32_t dots = 0;
  bool operator==(const DotColumns&) const = default;
};

// One printed character in its cell; code is the byte, or lead << 8 | trail for a Shift-JIS pair.
struct TextCell {
  int x = 0;
  int y = 0;
  int width = 0;  // of the cell, in horizontal units: two cells for a double-byte character
  std::uint16_t code = 0;
  bool operator==(const TextCell&) const = default;
};

struct Page {
  std::vector<DotColumns> columns;
  std::vector<TextCell> text;
  int length = kPageLength;  // the form, from its top to its fold, in vertical units
  bool empty() const { return columns.empty() && text.empty(); }
};

// The stream as printed: its pages, and what the printer would not have understood.
struct Document {
  CommandFamily set = CommandFamily::kPcpr;
  std::vector<Page> pages;
  std::vector<std::string> warnings;
};

}  // namespace keldo::preview
