#include "settings/integer_value.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/run_error.h"
#include "support/bytes.h"
#include "support/error_number.h"

namespace keldo {
namespace {

struct Case {
  std::string text;  // CP932
  int expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class IntegerValueTest : public ::testing::TestWithParam<Case> {};

TEST_P(IntegerValueTest, ReadsTheNumberAtTheStart) {
  EXPECT_EQ(IntegerValue(GetParam().text), GetParam().expected) << "text: " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, IntegerValueTest,
    ::testing::Values(
        // plain, signed, empty and non-numbers
        Case{"2", 2}, Case{"-1", -1}, Case{"+7", 7}, Case{"", 0}, Case{"x", 0}, Case{"abc", 0},
        Case{"-", 0}, Case{".", 0}, Case{"3x", 3}, Case{"4,5", 4},
        // blanks, tabs and line ends at the start and inside a decimal number
        Case{"  \t\r\n12", 12}, Case{"1 2", 12}, Case{"1\t2", 12}, Case{"- 5", -5},
        // fractions and exponents (E or D, either case); halves go to the even neighbour
        Case{"2.5", 2}, Case{"3.5", 4}, Case{"-2.5", -2}, Case{"0.5", 0}, Case{"1.5", 2},
        Case{"2.51", 3}, Case{".5", 0}, Case{"1e1", 10}, Case{"1E2", 100}, Case{"1d2", 100},
        Case{"25D-1", 2}, Case{"1e", 1}, Case{"1.5.5", 2}, Case{"-0.4", 0},
        // hexadecimal and octal
        Case{"&H10", 16}, Case{"&hff", 255}, Case{"&O17", 15}, Case{"&o7", 7}, Case{"&H", 0},
        Case{"&H7FFF", 32767}, Case{"&", 0}, Case{"&X1", 0},
        // the 16-bit range
        Case{"32767", 32767}, Case{"-32768", -32768}, Case{"32767.4", 32767},
        Case{"-32768.5", -32768},
        // full-width digits, signs, full stop and blank
        Case{test::Sj("３"), 3}, Case{test::Sj("－１２"), -12}, Case{test::Sj("＋４"), 4},
        Case{test::Sj("２．５"), 2}, Case{test::Sj("　７"), 7}, Case{test::Sj("１　２"), 12},
        Case{test::Sj("１Ｅ２"), 100}, Case{test::Sj("＆Ｈ１Ｆ"), 31}, Case{test::Sj("あ1"), 0}));

TEST(IntegerValueRangeTest, BeyondSixteenBitsEndsTheRunWithError6) {
  for (const char* text :
       {"32768", "-32769", "32767.5", "1e5", "&H8000", "&HFFFF", "1e400", "99999999999999999999"}) {
    EXPECT_EQ(test::ErrorNumberOf([&] { IntegerValue(text); }), 6) << text;
  }
}

}  // namespace
}  // namespace keldo
