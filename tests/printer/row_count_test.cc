/*
 * Checks RowCount, which turns a narrow width and a margin into the number of codes in a row, over
 * a table of results and over the inputs that make its divisor zero.
 */
#include "printer/row_count.h"

#include <gtest/gtest.h>

#include "platform/run_error.h"
#include "support/error_number.h"

namespace keldo {
namespace {

struct Case {
  int narrowDots;
  int marginColumns;
  int codesPerRow;
};

// Stands beside Case in its namespace, where gtest finds it by argument lookup.
void PrintTo(const Case& c, std::ostream* os) {
  *os << "N" << c.narrowDots << " K" << c.marginColumns;
}

class RowCountTest : public ::testing::TestWithParam<Case> {};

TEST_P(RowCountTest, IsTheFloorOfEightOverTheDivisor) {
  EXPECT_EQ(RowCount(static_cast<std::int16_t>(GetParam().narrowDots),
                     static_cast<std::int16_t>(GetParam().marginColumns)),
            GetParam().codesPerRow);
}

// The counts fit floor(64 / (8N + K - 8)): N2 K6 gives 64 / 14 = 4.57, so 4. N-32768 K0 gives a
// tiny negative quotient, which floor takes to -1 and truncation would take to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, RowCountTest,
    ::testing::Values(Case{2, 6, 4}, Case{1, 6, 10}, Case{3, 6, 2}, Case{4, 6, 2}, Case{2, 0, 8},
                      Case{2, 8, 4}, Case{1, 1, 64}, Case{8, 6, 1},
                      // beyond the table: a count of 0, negative counts (floor, not truncation)
                      Case{9, 6, 0}, Case{0, 0, -8}, Case{0, 6, -32}, Case{1, -1, -64},
                      Case{0, 7, -64}, Case{-32768, 0, -1}));

TEST(RowCountDivisionTest, ADivisorOfExactlyZeroEndsTheRunWithError11) {
  // Each pair makes 8N + K - 8 zero, as in 16 - 8 - 8 for N2 K-8.
  for (Case c : {Case{1, 0, 0}, Case{2, -8, 0}, Case{0, 8, 0}, Case{-3, 32, 0}}) {
    const auto narrow = static_cast<std::int16_t>(c.narrowDots);
    const auto margin = static_cast<std::int16_t>(c.marginColumns);
    EXPECT_EQ(test::ErrorNumberOf([&] { RowCount(narrow, margin); }), error::kDivisionByZero)
        << "N" << c.narrowDots << " K" << c.marginColumns;
  }
}

}  // namespace
}  // namespace keldo
