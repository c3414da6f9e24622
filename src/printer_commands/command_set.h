#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace keldo {

// Widths across the carriage in 1/1440 inch, a unit both command sets divide evenly: a PC-PR
// graphics dot (160 per inch) is 9, an ESC/P one (180 per inch) 8, and a text cell 120, since
// both set-up sequences select 12 characters per inch.
inline constexpr int kUnitsPerInch = 1440;

// How a command set draws one bar or space column run.
enum class BitImage : std::uint8_t {
  kRepeatColumn,  // NEC PC-PR: ESC "U"/"V" nnnn (four decimal digits), one column repeated
  kColumns,       // Epson ESC/P: ESC "*" m nL nH, then every column's bytes
};

// A printer's command set: what keldo sends to set it up and to draw bars, and the geometry that
// follows from it. The rows are the table below.
struct CommandSet {
  std::string_view name;
  std::span<const std::string_view> set_up;  // the set-up sequence, piece by piece
  BitImage bit_image;
  char bar_command;     // the letter after ESC that draws bars
  char space_command;   // the letter after ESC that draws spaces
  char image_mode = 0;  // ESC/P: m of ESC "*" (39, 24-dot triple density); PC-PR: unused
  // PC-PR: the bytes of a whole bar and space command (ESC, letter, four digits, one column).
  // ESC/P: the header (ESC "*" m nL nH) and the bytes of one column. 0 where unused.
  std::size_t bar_bytes = 0;
  std::size_t space_bytes = 0;
  std::size_t header_bytes = 0;
  std::size_t column_bytes = 0;
  int max_columns;  // one command carries at most this many columns
  int dots_per_inch;
  int line_pitch_inverse_inch;  // lines per inch that the set-up selects
  int characters_per_inch;      // the text cell the set-up selects
  // ESC "J" n feeds the paper n/fine_feed_per_inch inch at once (n at most 255); 0: the command
  // set has no such feed, and the paper moves by whole lines only.
  int fine_feed_per_inch = 0;

  constexpr int DotUnits() const { return kUnitsPerInch / dots_per_inch; }
  constexpr int CellUnits() const { return kUnitsPerInch / characters_per_inch; }
  // The bytes of one bar or space command of this many columns (at most max_columns).
  constexpr std::size_t ElementBytes(bool bar, int columns) const {
    if (bit_image == BitImage::kRepeatColumn) return bar ? bar_bytes : space_bytes;
    return header_bytes + column_bytes * static_cast<std::size_t>(columns);
  }
};

namespace command_set_data {

using std::string_view_literals::operator""sv;

// NEC PC-PR: ESC "c" "1" (reset), ESC "E" (12 cpi), FS "C", ESC "B" (1/8 inch line spacing).
inline constexpr std::array kPcprSetUp = {"\x1B\x63\x31"sv, "\x1B\x45"sv, "\x1C\x43"sv,
                                          "\x1B\x42"sv};
// Epson ESC/P: ESC "@" (initialise), FS "S" 3 3 (kanji spacing), ESC "0" (1/8 inch line
// spacing), ESC "M" (12 cpi).
inline constexpr std::array kEscpJapaneseSetUp = {"\x1B\x40"sv, "\x1C\x53\x03\x03"sv, "\x1B\x30"sv,
                                                  "\x1B\x4D"sv};
// The same for Epson printers without kanji, which print the "S" of FS "S": it is left out.
inline constexpr std::array kEscpWesternSetUp = {"\x1B\x40"sv, "\x1B\x30"sv, "\x1B\x4D"sv};

// The rows of the table below; what a row leaves out it does not use (0).
inline constexpr CommandSet kPcprRow{.name = "PC-PR",
                                     .set_up = kPcprSetUp,
                                     .bit_image = BitImage::kRepeatColumn,
                                     .bar_command = 'U',
                                     .space_command = 'V',
                                     .bar_bytes = 9,    // ESC "U" nnnn, a 24-pin column (3 bytes)
                                     .space_bytes = 7,  // ESC "V" nnnn, an 8-pin column (1 byte)
                                     .max_columns = 100,
                                     .dots_per_inch = 160,
                                     .line_pitch_inverse_inch = 8,
                                     .characters_per_inch = 12};
inline constexpr CommandSet kEscpRow{.name = "ESC/P",
                                     .set_up = kEscpJapaneseSetUp,
                                     .bit_image = BitImage::kColumns,
                                     .bar_command = '*',
                                     .space_command = '*',
                                     .image_mode = 39,
                                     .header_bytes = 5,  // ESC "*" m nL nH
                                     .column_bytes = 3,  // 24 pins
                                     .max_columns = 100,
                                     .dots_per_inch = 180,
                                     .line_pitch_inverse_inch = 8,
                                     .characters_per_inch = 12,
                                     .fine_feed_per_inch = 180};

constexpr CommandSet WithSetUp(CommandSet row, std::span<const std::string_view> set_up) {
  row.set_up = set_up;
  return row;
}

}  // namespace command_set_data

// The command sets keldo drives: PC-PR, ESC/P for Japanese printers, ESC/P for Western ones. The
// two ESC/P rows differ in their set-up alone.
inline constexpr std::array kCommandSets = {
    command_set_data::kPcprRow,
    command_set_data::kEscpRow,
    command_set_data::WithSetUp(command_set_data::kEscpRow, command_set_data::kEscpWesternSetUp),
};
inline constexpr const CommandSet& kPcpr = kCommandSets[0];
inline constexpr const CommandSet& kEscpJapanese = kCommandSets[1];
inline constexpr const CommandSet& kEscpWestern = kCommandSets[2];

// The command set that the E switch's printerType selects: 0 is PC-PR, every other value ESC/P
// (its Japanese set-up; KELDO_ESCP may choose the Western one).
constexpr const CommandSet& CommandSetOf(std::int16_t printerType) {
  return printerType == 0 ? kPcpr : kEscpJapanese;
}

// The two ESC/P rows draw alike: the same bars, the same widths.
constexpr bool DrawsAlike(const CommandSet& a, const CommandSet& b) {
  return a.bit_image == b.bit_image && a.dots_per_inch == b.dots_per_inch;
}

static_assert(kPcpr.DotUnits() == 9 && kEscpJapanese.DotUnits() == 8);
static_assert(kPcpr.CellUnits() == 120 && kEscpJapanese.CellUnits() == 120);
static_assert(DrawsAlike(kEscpJapanese, kEscpWestern) && !DrawsAlike(kPcpr, kEscpJapanese));

}  // namespace keldo
