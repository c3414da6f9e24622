/*
 * Checks how wide a print line comes out when text cells and printer dots are added up in one
 * common unit. LineUnits finds the width by reading the line's bytes, while BarLineWidth also
 * knows the settings and the symbol table. The tests build lines by hand or with the real encoder,
 * work out the expected sum from the number of blanks and symbols, and require both ways to agree
 * with it.
 */
#include "run/line_width.h"

#include <gtest/gtest.h>

#include <string>

#include "barcode/code39_encoder.h"
#include "support/printer_bytes.h"

namespace keldo {
namespace {

using test::BarCommands;

// The unit is small enough to keep all three sizes whole: a cell is 15 ESC/P dots, and 40 PC-PR
// dots make three cells.
constexpr std::uint64_t kPcprDot = 9;
constexpr std::uint64_t kEscpDot = 8;
constexpr std::uint64_t kCell = 120;

// In the 300-column case the count is stored low byte first, 0x2C + 256 * 0x01 = 300, with three
// data bytes for each column. A star at narrow width 2 has 6 * 2 + 4 * 5 = 32 dots. A command that
// is cut short counts one cell a byte, so the four bytes of the cut PC-PR bar make four cells.
TEST(LineUnitsTest, CommandsByTheirColumnsAndOtherBytesByTheCell) {
  const std::string lone_escape = "\x1B";
  const struct {
    const char* what;
    std::string line;
    std::int16_t printer;
    std::uint64_t units;
  } cases[] = {
      {"nothing", "", 0, 0},
      {"blanks and text", "  AB", 0, 4 * kCell},
      {"PC-PR bar and space", test::PcprBar(2) + test::PcprSpace(5), 0, 7 * kPcprDot},
      {"PC-PR element of two commands", test::PcprBar(100) + test::PcprBar(50), 0, 150 * kPcprDot},
      {"ESC/P bar and space", test::EscpBar(2) + test::EscpSpace(3), 1, 5 * kEscpDot},
      {"ESC/P command of 300 columns", std::string("\x1B*\x27\x2C\x01", 5) + std::string(900, '\0'),
       1, 300 * kEscpDot},
      {"the PC-PR star", test::Symbol(test::kStar, 2, BarCommands::kPcpr), 0, 32 * kPcprDot},
      {"the ESC/P star", test::Symbol(test::kStar, 2, BarCommands::kEscp), 2, 32 * kEscpDot},
      {"margin and a barcode", "      " + test::Barcode("12"), 0, 6 * kCell + 4 * 32 * kPcprDot},
      // What is no whole command counts as text: the line is measured, never read past its end.
      {"a lone escape", lone_escape, 0, kCell},
      {"a cut PC-PR command", "\x1BU01", 0, 4 * kCell},
      {"a PC-PR command without digits", "\x1BUxxxx\xFF\xFF\xFF", 0, 9 * kCell},
      {"a cut ESC/P command", std::string("\x1B*\x27\x02\x00\xFF", 6), 1, 6 * kCell},
  };
  for (const auto& c : cases) EXPECT_EQ(LineUnits(c.line, c.printer), c.units) << c.what;
}

// A file-mode bar line as the encoder makes it: margin blanks, then each barcode and a margin.
std::string EncodedRow(Settings settings, const SymbolTable& symbols,
                       std::initializer_list<const char*> data) {
  BarcodeEncoder encoder;
  // The line starts with one margin and gains another after each datum, so three data give four
  // margins.
  PrintLine line(static_cast<std::size_t>(settings.marginColumns), ' ');
  for (const char* datum : data) {
    encoder.EncodeData(symbols, datum, settings.narrowDots, CommandSetOf(settings.printerType),
                       line);
    line.append(static_cast<std::size_t>(settings.marginColumns), ' ');
  }
  return std::string(std::string_view(line));
}

TEST(BarLineWidthTest, ALineOfWholeSymbolsIsCountedAsTheLineReads) {
  const SymbolTable symbols = LoadSymbolTable();
  const struct {
    std::int16_t narrow;
    std::int16_t margin;
    std::int16_t printer;
    std::uint64_t dot;
  } cases[] = {
      {2, 6, 0, kPcprDot},  {2, 0, 1, kEscpDot},
      {1, 3, 0, kPcprDot},  {40, 2, 0, kPcprDot},  // wide elements of 112 dots: two commands each
      {40, 2, 1, kEscpDot},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.narrowDots = c.narrow;
    settings.marginColumns = c.margin;
    settings.printerType = c.printer;
    const std::string line = EncodedRow(settings, symbols, {"A-1", "", "Z9.$"});
    const std::size_t blanks = 4 * static_cast<std::size_t>(c.margin);
    // 13 symbols: 6 narrow and 4 wide elements each, the gap included.
    const std::uint64_t symbol_dots = 6u * c.narrow + 4u * WideDots(c.narrow);
    // The 13 symbols include a start and a stop star for each datum: 5 for "A-1", 2 for the empty
    // one and 6 for "Z9.$". In the first case this gives 24 * 120 + 13 * 32 * 9 = 6624 units.
    const std::uint64_t expected = blanks * kCell + 13 * symbol_dots * c.dot;
    const BarLineWidth width(settings, symbols);
    // Every symbol here is whole, so the total must be the same whichever flag is passed, and the
    // same as a plain reading of the bytes.
    EXPECT_EQ(width.Units(line, blanks, /*uniform=*/true), expected) << "N" << c.narrow;
    EXPECT_EQ(width.Units(line, blanks, /*uniform=*/false), expected) << "N" << c.narrow;
    EXPECT_EQ(LineUnits(line, c.printer), expected) << "N" << c.narrow;
  }
}

TEST(BarLineWidthTest, ALineWithAGapAloneIsRead) {
  const SymbolTable symbols = LoadSymbolTable();
  Settings settings;
  const BarLineWidth width(settings, symbols);
  // "1x": x is left out of the bars, its gap (a wide space of 5 dots) stays.
  const std::string line = "      " + test::Barcode("1x") + "      ";
  // Only the two stars and the "1" are whole symbols, 96 dots; the gap left by x adds 5. That
  // makes 1440 + 101 * 9 = 2349 units, which a count of whole symbols alone would miss.
  EXPECT_EQ(width.Units(line, 12, /*uniform=*/false), 12 * kCell + (3 * 32 + 5) * kPcprDot);
}

}  // namespace
}  // namespace keldo
