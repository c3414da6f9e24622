#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "barcode/symbol_table.h"
#include "printer_commands/command_set.h"
#include "settings/settings.h"

namespace keldo {

// Widths across the carriage in kUnitsPerInch: a text cell is the same in both command sets.
inline constexpr int kCellUnits = kPcpr.CellUnits();
static_assert(kCellUnits == kEscpJapanese.CellUnits() && kCellUnits == kEscpWestern.CellUnits());
constexpr int DotUnits(std::int16_t printerType) { return CommandSetOf(printerType).DotUnits(); }

// The width of a printed line of the command set printerType selects: each graphics command its
// columns of dots, every other byte a text cell.
std::uint64_t LineUnits(std::string_view line, std::int16_t printerType);

// The width of a file-mode bar line, measured without reading the line where that is sure: when
// every barcode in it was copied from kept symbols, the line is its margin blanks and whole
// symbols, and every Code 39 symbol with its gap has the same bytes and the same width. Any other
// line is read command by command. Made once per run, for the run's settings.
class BarLineWidth {
 public:
  // Renders the start/stop symbol once to learn a symbol's bytes and width; narrowDots is not
  // negative (a negative one ends the run before any row is measured).
  BarLineWidth(const Settings& settings, const SymbolTable& symbols);

  // uniform: every barcode of the line was copied from kept symbols; blanks: its margin blanks.
  std::uint64_t Units(std::string_view line, std::size_t blanks, bool uniform) const {
    const std::size_t graphics = line.size() - blanks;
    if (!uniform || graphics % symbol_bytes_ != 0) return LineUnits(line, printer_type_);
    return blanks * kCellUnits + graphics / symbol_bytes_ * symbol_units_;
  }

 private:
  std::int16_t printer_type_;
  std::size_t symbol_bytes_;
  std::uint64_t symbol_units_;
};

}  // namespace keldo
