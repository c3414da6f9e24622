/*
 * Tests the functions that append bars, spaces and blanks to a print line as printer commands, in
 * the PC-PR and ESC/P command sets. An element's width follows from the narrow width and the first
 * character of its pattern; WideDots turns narrow into wide, and widths past a command's column
 * limit are split over several commands. Exact bytes are checked first, then the sizes against
 * CommandSet::ElementBytes, and last the error numbers for negative counts and overlong lines.
 */
#include "printer_commands/graphics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/run_error.h"
#include "support/bytes.h"
#include "support/error_number.h"
#include "support/printer_bytes.h"

namespace keldo {
namespace {

using test::EscpBar;
using test::EscpSpace;
using test::PcprBar;
using test::PcprSpace;

TEST(GraphicsTest, WideDotsIsTheIntegerFormOfTwoPointEight) {
  // Fractions are dropped, not rounded: 3 * 2.8 is 8.4 and gives 8, 36 * 2.8 is 100.8 and gives
  // 100.
  const std::pair<int, int> table[] = {{1, 2},    {2, 5},    {3, 8},  {4, 11},       {5, 14},
                                       {6, 16},   {7, 19},   {8, 22}, {10, 28},      {35, 98},
                                       {36, 100}, {37, 103}, {0, 0},  {32767, 91747}};
  for (const auto& [narrow, wide] : table) EXPECT_EQ(WideDots(narrow), wide) << narrow;
  // INT(narrowDots * 2.8) in single precision agrees for every 16-bit narrowDots.
  for (int n = 0; n <= 32767; ++n) {
    // The product has to be rounded to float before the floor. 2.8f lies slightly below 2.8, so 5
    // * 2.8f is about 13.9999998 exactly; as a float it becomes 14, while in double precision the
    // floor would give 13.
    const float product = static_cast<float>(n) * 2.8f;
    ASSERT_EQ(WideDots(n), static_cast<int>(std::floor(product))) << n;
  }
}

// One element and the bytes it must append. The printer type picks the command set: 0 is PC-PR,
// and the other values tried are ESC/P.
struct ElementCase {
  int narrow;
  int printerType;
  bool wide;
  bool bar;
  std::string expected;
};

TEST(GraphicsTest, ElementCommands) {
  // A split follows from the dots, not from the narrow width: N37 wide is 103 dots, so it takes a
  // command of 100 columns and one of 3, while N36 wide is exactly 100 and stays one command.
  const ElementCase cases[] = {
      // the default width in both command sets
      {2, 0, false, true, test::Hex("1B 55 30 30 30 32 FF FF FF")},
      {2, 0, true, true, test::Hex("1B 55 30 30 30 35 FF FF FF")},
      {2, 0, false, false, test::Hex("1B 56 30 30 30 32 00")},
      {2, 0, true, false, test::Hex("1B 56 30 30 30 35 00")},
      {2, 1, false, true, test::Hex("1B 2A 27 02 00 FF FF FF FF FF FF")},
      {2, 1, true, true, test::Hex("1B 2A 27 05 00") + std::string(15, '\xFF')},
      {2, 1, false, false, test::Hex("1B 2A 27 02 00") + std::string(6, '\0')},
      {2, 1, true, false, test::Hex("1B 2A 27 05 00") + std::string(15, '\0')},
      {2, 2, false, true, EscpBar(2)},  // any printer type but 0 is ESC/P
      {2, -1, false, true, EscpBar(2)},
      // N0: one command with a count of 0, no column data in ESC/P
      {0, 0, true, true, test::Hex("1B 55 30 30 30 30 FF FF FF")},
      {0, 0, false, false, test::Hex("1B 56 30 30 30 30 00")},
      {0, 1, true, false, test::Hex("1B 2A 27 00 00")},
      // 100 columns are one command; wider elements are split at 100
      {36, 0, true, true, PcprBar(100)},
      {100, 1, false, false, EscpSpace(100)},
      {37, 0, true, true, test::Hex("1B 55 30 31 30 30 FF FF FF 1B 55 30 30 30 33 FF FF FF")},
      {101, 0, false, false, PcprSpace(100) + PcprSpace(1)},
      {101, 1, false, true, EscpBar(100) + EscpBar(1)},
      {200, 0, false, true, PcprBar(100) + PcprBar(100)},
      {200, 1, false, false, EscpSpace(100) + EscpSpace(100)},
  };
  for (const ElementCase& c : cases) {
    const CommandSet& commands = CommandSetOf(static_cast<std::int16_t>(c.printerType));
    // The line starts with two blanks to show that commands are added at the end and what is
    // already there stays.
    PrintLine line("  ");
    (c.bar ? AppendBar : AppendSpace)(static_cast<std::int16_t>(c.narrow), commands,
                                      c.wide ? "100" : "010", line);
    EXPECT_TRUE(test::SameBytes("  " + c.expected, line))
        << "narrow " << c.narrow << " type " << c.printerType << (c.wide ? " wide" : " narrow")
        << (c.bar ? " bar" : " space");
  }
}

TEST(GraphicsTest, EveryCommandHasTheSizeItsCommandSetGives) {
  // The encoder sizes its kept symbols by these sizes; N40 makes wide elements of two commands.
  const std::int16_t narrow_widths[] = {0, 1, 2, 35, 36, 40};
  for (const CommandSet& commands : kCommandSets) {
    for (const std::int16_t narrow : narrow_widths) {
      for (const bool wide : {false, true}) {
        // For N40 wide this is 112 dots: 100 in the first command and 12 in the second. N0 still
        // counts one command, of no columns. The second size is added only when dots are left
        // over, since ElementBytes for 0 columns would count a command that is not written.
        const int dots = wide ? WideDots(narrow) : narrow;
        const int first = dots > commands.max_columns ? commands.max_columns : dots;
        const std::size_t expected = commands.ElementBytes(true, first) +
                                     (dots > first ? commands.ElementBytes(true, dots - first) : 0);
        const std::size_t expected_space =
            commands.ElementBytes(false, first) +
            (dots > first ? commands.ElementBytes(false, dots - first) : 0);
        PrintLine bar;
        AppendBar(narrow, commands, wide ? "1" : "0", bar);
        PrintLine space;
        AppendSpace(narrow, commands, wide ? "1" : "0", space);
        EXPECT_EQ(bar.size(), expected) << commands.name << " N" << narrow << " wide " << wide;
        EXPECT_EQ(space.size(), expected_space)
            << commands.name << " N" << narrow << " wide " << wide;
      }
    }
  }
}

TEST(GraphicsTest, TheWidthClassIsTheFirstPatternCharacterOnly) {
  PrintLine line;
  AppendBar(2, kPcpr, "", line);  // an empty pattern counts as narrow
  AppendBar(2, kPcpr, "x1", line);
  EXPECT_TRUE(test::SameBytes(PcprBar(2) + PcprBar(2), line));
}

TEST(GraphicsTest, NegativeNarrowDotsEndsTheRunWithError5) {
  PrintLine line;
  // Both functions are tried in each command set on the same line, which must still be empty at
  // the end: the error has to come before any byte is written.
  for (const CommandSet& commands : kCommandSets) {
    for (auto append : {AppendBar, AppendSpace}) {
      EXPECT_EQ(test::ErrorNumberOf([&] { append(-1, commands, "1", line); }), 5);
    }
  }
  EXPECT_TRUE(line.empty());
}

TEST(GraphicsTest, BlanksAndTheStringLimit) {
  PrintLine line;
  AppendBlanks(3, line);
  EXPECT_EQ(line, "   ");
  EXPECT_EQ(test::ErrorNumberOf([&] { AppendBlanks(-1, line); }), 5) << "a negative count";
  // Two bytes are left below the limit, but a PC-PR bar two dots wide takes 9, so the append must
  // fail with error 14.
  PrintLine full(kStringLimit - 2, ' ');
  EXPECT_EQ(test::ErrorNumberOf([&] { AppendBar(2, kPcpr, "0", full); }), 14)
      << "past the string limit";
}

}  // namespace
}  // namespace keldo
