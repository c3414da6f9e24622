#pragma once

#include <cstdint>

#include "printer_commands/command_set.h"
#include "printer_commands/print_line.h"
#include "settings/settings.h"

namespace keldo {

// Widths across the carriage in kUnitsPerInch: a text cell is the same in both command sets.
inline constexpr int kCellUnits = kPcpr.CellUnits();
static_assert(kCellUnits == kEscpJapanese.CellUnits() && kCellUnits == kEscpWestern.CellUnits());
constexpr int DotUnits(std::int16_t printerType) { return CommandSetOf(printerType).DotUnits(); }

// The lines a row prints: its text line at S1 only, its bar line barHeightLines times, none
// below H1.
struct RowLayout {
  bool text_line = false;
  int bar_lines = 0;
};

constexpr RowLayout LayoutOf(const Settings& settings) {
  return {.text_line = settings.showDigits == 1,
          .bar_lines = settings.barHeightLines < 1 ? 0 : settings.barHeightLines};
}

// The lines of a file-mode row on paper: its text line (an empty line in its place when none is
// printed), its bar lines and two empty lines.
constexpr int FileRowLines(const Settings& settings) { return 3 + LayoutOf(settings).bar_lines; }

// A printed row's width in 1/1440 inch: its bar line, and its text line (0 when none is printed).
struct RowWidth {
  std::uint64_t bars = 0;
  std::uint64_t text = 0;
};

// One row as built: its lines, which of them print, its barcodes and its width on paper as the
// commands appended to it draw it.
struct Row {
  PrintLine text;  // the text fields side by side
  PrintLine bars;  // the margins and the barcodes' graphics commands
  RowLayout layout;
  int barcodes = 0;
  RowWidth width;  // of the lines that print: 0 for a line that does not
};

}  // namespace keldo
