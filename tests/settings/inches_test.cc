/*
 * Checks which texts ReadInches takes as a length: whole numbers, decimals, fractions and a whole
 * number joined to a fraction by a hyphen or a blank.
 */
#include "settings/inches.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace keldo {
namespace {

TEST(ReadInchesTest, ReadsTheLengthsOfLabelSheets) {
  struct Case {
    const char* text;
    // No value means that the text is refused as a whole, even when it starts with a good number,
    // as "1.5in" does.
    std::optional<Inches> inches;
  };
  // Lengths are expected in lowest terms: 1.4375 is 14375/10000, and dividing both by 625 gives
  // 23/16. The row of twenty nines is too large for a 64-bit integer.
  for (const Case& c : {
           Case{"1", Inches{1, 1}},
           Case{"11", Inches{11, 1}},
           Case{"1.5", Inches{3, 2}},
           Case{"1.50", Inches{3, 2}},
           Case{".5", Inches{1, 2}},
           Case{"1.4375", Inches{23, 16}},
           Case{"23/16", Inches{23, 16}},
           Case{"1-7/16", Inches{23, 16}},
           Case{"1 7/16", Inches{23, 16}},
           Case{"2/4", Inches{1, 2}},
           Case{"1/10000", Inches{1, 10000}},
           Case{"1000", Inches{1000, 1}},
           Case{"", std::nullopt},
           Case{"0", std::nullopt},
           Case{"0/5", std::nullopt},
           Case{"-1", std::nullopt},
           Case{"1/0", std::nullopt},
           Case{"1.23456", std::nullopt},  // finer than 1/10000 inch
           Case{"1/10001", std::nullopt},  // so is this
           Case{"1001", std::nullopt},     // longer than any form
           Case{"1.5in", std::nullopt},
           Case{"1--7/16", std::nullopt},
           Case{"1-7/", std::nullopt},
           Case{"7/16-1", std::nullopt},
           Case{"1,5", std::nullopt},
           Case{".", std::nullopt},
           Case{"99999999999999999999", std::nullopt},
       }) {
    EXPECT_EQ(ReadInches(c.text), c.inches) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace keldo
