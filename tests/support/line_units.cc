#include "support/line_units.h"

#include <cstddef>

namespace keldo::test {
namespace {

constexpr char kEscape = '\x1B';
constexpr std::uint64_t kCellUnits = 120;   // 12 characters per inch
constexpr std::uint64_t kPcprDotUnits = 9;  // 160 dots per inch
constexpr std::uint64_t kEscpDotUnits = 8;  // 180 dots per inch

struct Command {
  std::size_t bytes = 0;  // 0: no whole command
  std::uint64_t columns = 0;
};

// ESC "U" (bar: four decimal digits and a 24-pin column of 3 bytes) or ESC "V" (space: four
// digits and an 8-pin column of 1 byte).
Command PcprCommand(std::string_view rest) {
  if (rest.size() < 6 || (rest[1] != 'U' && rest[1] != 'V')) return {};
  std::uint64_t columns = 0;
  for (const char digit : rest.substr(2, 4)) {
    if (digit < '0' || digit > '9') return {};
    columns = columns * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  const std::size_t bytes = rest[1] == 'U' ? 9 : 7;
  if (rest.size() < bytes) return {};
  return {bytes, columns};
}

// ESC "*" m nL nH and three bytes a column.
Command EscpCommand(std::string_view rest) {
  if (rest.size() < 5 || rest[1] != '*') return {};
  const std::uint64_t columns =
      static_cast<unsigned char>(rest[3]) + 256u * static_cast<unsigned char>(rest[4]);
  const std::size_t bytes = 5 + 3 * static_cast<std::size_t>(columns);
  if (rest.size() < bytes) return {};
  return {bytes, columns};
}

}  // namespace

std::uint64_t LineUnits(std::string_view line, std::int16_t printerType) {
  const bool pcpr = printerType == 0;
  const std::uint64_t dot_units = pcpr ? kPcprDotUnits : kEscpDotUnits;
  std::uint64_t units = 0;
  while (!line.empty()) {
    Command command;
    if (line.front() == kEscape) command = pcpr ? PcprCommand(line) : EscpCommand(line);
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

}  // namespace keldo::test
