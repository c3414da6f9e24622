#include "run/line_width.h"

#include <array>

#include "barcode/code39_encoder.h"
#include "printer_commands/print_line.h"

namespace keldo {
namespace {

constexpr char kEscape = '\x1B';

// The columns of the graphics command at the start of rest, with its length in bytes; none when
// rest does not start with a whole one (what is not one counts as text). NEC PC-PR: ESC "U" (bar, 3
// data bytes) or ESC "V" (space, 1 data byte) and four decimal digits. Epson ESC/P: ESC "*" m nL nH
// and three bytes a column.
struct Command {
  std::size_t bytes = 0;
  std::uint64_t columns = 0;
};

Command PcprCommand(std::string_view rest) {
  if (rest.size() < 6 || (rest[1] != kPcpr.bar_command && rest[1] != kPcpr.space_command)) {
    return {};
  }
  std::uint64_t columns = 0;
  for (const char digit : rest.substr(2, 4)) {
    if (digit < '0' || digit > '9') return {};
    columns = columns * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  const std::size_t bytes = rest[1] == kPcpr.bar_command ? kPcpr.bar_bytes : kPcpr.space_bytes;
  if (rest.size() < bytes) return {};
  return {bytes, columns};
}

Command EscpCommand(std::string_view rest) {
  if (rest.size() < kEscpJapanese.header_bytes || rest[1] != kEscpJapanese.bar_command) return {};
  const std::uint64_t columns =
      static_cast<unsigned char>(rest[3]) + 256u * static_cast<unsigned char>(rest[4]);
  const std::size_t bytes =
      kEscpJapanese.header_bytes + kEscpJapanese.column_bytes * static_cast<std::size_t>(columns);
  if (rest.size() < bytes) return {};
  return {bytes, columns};
}

}  // namespace

std::uint64_t LineUnits(std::string_view line, std::int16_t printerType) {
  const std::uint64_t dot_units = static_cast<std::uint64_t>(DotUnits(printerType));
  std::uint64_t units = 0;
  while (!line.empty()) {
    Command command;
    if (line.front() == kEscape)
      command = CommandSetOf(printerType).bit_image == BitImage::kRepeatColumn ? PcprCommand(line)
                                                                               : EscpCommand(line);
    if (command.bytes == 0) {
      units += kCellUnits;
      line.remove_prefix(1);
      continue;
    }
    units += command.columns * dot_units;
    line.remove_prefix(command.bytes);
  }
  return units;
}

BarLineWidth::BarLineWidth(const Settings& settings, const SymbolTable& symbols)
    : printer_type_(settings.printerType) {
  // The elements' widths depend on these two alone.
  PrintLine symbol;
  RenderPattern(symbols.patterns[kStartStopIndex], settings.narrowDots,
                CommandSetOf(settings.printerType), symbol);
  symbol_bytes_ = symbol.size();
  symbol_units_ = LineUnits(symbol, printer_type_);
}

}  // namespace keldo
