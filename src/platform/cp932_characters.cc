#include "platform/cp932_characters.h"

#include <array>
#include <cstdint>

namespace keldo {
namespace {

struct TrailRange {
  unsigned char lead;
  unsigned char low;  // the first and the last trail byte of a run of characters
  unsigned char high;
};

// The assigned codes of CP932 in the rows that are not full, as runs of trail bytes under each
// lead byte (0x7F is never a trail byte).
constexpr TrailRange kAssigned[] = {
    // Symbols, digits, Latin letters, kana, Greek, Cyrillic and box drawing.
    {0x81, 0x40, 0x7E},
    {0x81, 0x80, 0xAC},
    {0x81, 0xB8, 0xBF},
    {0x81, 0xC8, 0xCE},
    {0x81, 0xDA, 0xE8},
    {0x81, 0xF0, 0xF7},
    {0x81, 0xFC, 0xFC},
    {0x82, 0x4F, 0x58},
    {0x82, 0x60, 0x79},
    {0x82, 0x81, 0x9A},
    {0x82, 0x9F, 0xF1},
    {0x83, 0x40, 0x7E},
    {0x83, 0x80, 0x96},
    {0x83, 0x9F, 0xB6},
    {0x83, 0xBF, 0xD6},
    {0x84, 0x40, 0x60},
    {0x84, 0x70, 0x7E},
    {0x84, 0x80, 0x91},
    {0x84, 0x9F, 0xBE},
    // The NEC special characters.
    {0x87, 0x40, 0x5D},
    {0x87, 0x5F, 0x75},
    {0x87, 0x7E, 0x7E},
    {0x87, 0x80, 0x9C},
    // Where the kanji of the two levels begin and end.
    {0x88, 0x9F, 0xFC},
    {0x98, 0x40, 0x72},
    {0x98, 0x9F, 0xFC},
    {0xEA, 0x40, 0x7E},
    {0xEA, 0x80, 0xA4},
    // The ends of the NEC-selected IBM extensions and of the IBM extensions.
    {0xEE, 0x40, 0x7E},
    {0xEE, 0x80, 0xEC},
    {0xEE, 0xEF, 0xFC},
    {0xFC, 0x40, 0x4B},
};

// Lead bytes whose every trail byte (0x40 to 0xFC but 0x7F) is a character: kanji.
constexpr bool IsFullRow(unsigned char lead) {
  return (lead >= 0x89 && lead <= 0x97) || (lead >= 0x99 && lead <= 0x9F) ||
         (lead >= 0xE0 && lead <= 0xE9) || lead == 0xED || lead == 0xFA || lead == 0xFB;
}

// One bit per pair, for the lead bytes 0x80 to 0xFF: built once, at compile time.
using Row = std::array<std::uint64_t, 4>;
constexpr std::array<Row, 128> BuildTable() {
  std::array<Row, 128> table{};
  const auto set = [&table](unsigned lead, unsigned trail) {
    table[lead - 0x80][trail / 64] |= std::uint64_t{1} << (trail % 64);
  };
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    if (!IsFullRow(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail != 0x7F) set(lead, trail);
    }
  }
  for (const TrailRange& range : kAssigned) {
    for (unsigned trail = range.low; trail <= range.high; ++trail) set(range.lead, trail);
  }
  return table;
}

constexpr std::array<Row, 128> kTable = BuildTable();

}  // namespace

bool IsCp932Character(unsigned char lead, unsigned char trail) {
  if (lead < 0x80) return false;
  return (kTable[lead - 0x80][trail / 64] >> (trail % 64) & 1) != 0;
}

}  // namespace keldo
