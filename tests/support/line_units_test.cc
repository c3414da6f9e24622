#include "support/line_units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/printer_bytes.h"

namespace keldo::test {
namespace {

constexpr std::uint64_t kPcprDot = 9;
constexpr std::uint64_t kEscpDot = 8;
constexpr std::uint64_t kCell = 120;

// The tests' reading of a line, checked itself against lines of known width.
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
      {"PC-PR bar and space", PcprBar(2) + PcprSpace(5), 0, 7 * kPcprDot},
      {"PC-PR element of two commands", PcprBar(100) + PcprBar(50), 0, 150 * kPcprDot},
      {"ESC/P bar and space", EscpBar(2) + EscpSpace(3), 1, 5 * kEscpDot},
      {"ESC/P command of 300 columns", std::string("\x1B*\x27\x2C\x01", 5) + std::string(900, '\0'),
       1, 300 * kEscpDot},
      {"the PC-PR star", Symbol(kStar, 2, BarCommands::kPcpr), 0, 32 * kPcprDot},
      {"the ESC/P star", Symbol(kStar, 2, BarCommands::kEscp), 2, 32 * kEscpDot},
      {"margin and a barcode", "      " + Barcode("12"), 0, 6 * kCell + 4 * 32 * kPcprDot},
      // What is no whole command counts as text: the line is measured, never read past its end.
      {"a lone escape", lone_escape, 0, kCell},
      {"a cut PC-PR command", "\x1BU01", 0, 4 * kCell},
      {"a PC-PR command without digits", "\x1BUxxxx\xFF\xFF\xFF", 0, 9 * kCell},
      {"a cut ESC/P command", std::string("\x1B*\x27\x02\x00\xFF", 6), 1, 6 * kCell},
  };
  for (const auto& c : cases) EXPECT_EQ(LineUnits(c.line, c.printer), c.units) << c.what;
}

}  // namespace
}  // namespace keldo::test
