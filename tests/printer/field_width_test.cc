#include "printer/field_width.h"

#include <gtest/gtest.h>

#include "platform/run_error.h"
#include "settings/settings.h"
#include "support/error_number.h"

namespace keldo {
namespace {

struct WidthCase {
  int length;
  int narrow;
  int margin;
  int fieldColumns;
};

TEST(FieldWidthTest, HalvesGoToTheEvenNeighbour) {
  // One case a line, so that each comment stays with its case.
  // clang-format off
  const WidthCase cases[] = {
      {6, 2, 6, 23},
      {10, 2, 6, 32},
      {3, 2, 6, 17},
      {0, 2, 6, 11},
      {1, 1, 6, 10},
      {2, 1, 6, 12},
      {2, 1, 5, 10},
      {8, 4, 6, 47},
      {7, 2, 6, 26},      // 25.5 gives 26
      {9, 0, 6, 8},
      {1, 2, 6, 13},
      {100, 0, -3, -1},
      {582, 4, 6, 2458},  // past the old 16-bit dot count: (582*14+32)*4 = 32720
      {600, 4, 6, 2534},  // 33728 dots would have wrapped in 16 bits
  };
  // clang-format on
  for (const WidthCase& c : cases) {
    EXPECT_EQ(FieldWidth(static_cast<std::int16_t>(c.narrow), static_cast<std::int16_t>(c.margin),
                         static_cast<std::size_t>(c.length)),
              c.fieldColumns)
        << "L " << c.length << " N " << c.narrow << " K " << c.margin;
  }
}

TEST(FieldWidthTest, TheCacheGivesTheComputedWidthAsLengthAndSettingsChange) {
  FieldWidthsByLength cache;
  // Each length twice with the same settings, then other settings for a length already kept,
  // then a length past the cache.
  const WidthCase cases[] = {{6, 2, 6, 23},    {6, 2, 6, 23},     {10, 2, 6, 32},   {10, 2, 6, 32},
                             {6, 4, 6, 39},    {6, 4, 6, 39},     {6, 4, 5, 38},    {0, 2, 6, 11},
                             {100, 0, -3, -1}, {600, 4, 6, 2534}, {600, 4, 6, 2534}};
  for (const WidthCase& c : cases) {
    const auto narrow = static_cast<std::int16_t>(c.narrow);
    const auto margin = static_cast<std::int16_t>(c.margin);
    const auto length = static_cast<std::size_t>(c.length);
    const std::int16_t kept = cache.Width(narrow, margin, length);
    EXPECT_EQ(kept, FieldWidth(narrow, margin, length))
        << "L " << c.length << " N " << c.narrow << " K " << c.margin;
    EXPECT_EQ(kept, c.fieldColumns);
  }
}

TEST(FieldWidthTest, ACountOfSymbolsTakesThePlaceOfTheLength) {
  // The datum "abc-12" (6 bytes) as the Code 39 options carry it: 9 or 10 symbols, or 4 when
  // the bars leave abc out; directly and through the cache, which the byte length met first
  // must not answer for the count.
  const WidthCase cases[] = {
      {6, 2, 6, 23}, {9, 2, 6, 30}, {10, 2, 6, 32}, {4, 2, 6, 19}, {70, 2, 6, 158}};
  FieldWidthsByLength cache;
  EXPECT_EQ(cache.Width(2, 6, std::string_view("abc-12").size()), 23);
  for (const WidthCase& c : cases) {
    const auto symbols = static_cast<std::size_t>(c.length);
    EXPECT_EQ(FieldWidth(2, 6, symbols), c.fieldColumns) << c.length;
    EXPECT_EQ(cache.Width(2, 6, symbols), c.fieldColumns) << c.length;
  }
}

TEST(FieldWidthTest, TheCacheNeverKeepsAWidthThatEndsTheRun) {
  FieldWidthsByLength cache;
  EXPECT_EQ(cache.Width(2, 6, 2), 15);
  for (int again = 0; again < 2; ++again) {
    EXPECT_EQ(test::ErrorNumberOf([&] { cache.Width(-32768, 1, 0); }), 6) << "time " << again;
  }
}

TEST(FieldWidthTest, MarginLessNarrowWrapsInSixteenBits) {
  // K1 - N-32768 wraps to -32767; 32 * -32768 * 12 / 160 = -78643.2, plus -32767 plus 2: beyond
  // 16 bits.
  EXPECT_EQ(test::ErrorNumberOf([&] { FieldWidth(-32768, 1, 0); }), 6);
}

TEST(FieldWidthTest, AWidthBeyondSixteenBitsEndsTheRunWithError6) {
  EXPECT_EQ(test::ErrorNumberOf([&] { FieldWidth(100, Settings().marginColumns, 4000); }), 6);
}

TEST(FieldWidthTest, TextFieldIsRightAlignedAndNeverCut) {
  struct Case {
    int fieldColumns;
    std::string datum;
    std::string expected;
  };
  const Case cases[] = {
      {17, "123", std::string(14, ' ') + "123"},
      {11, "", std::string(11, ' ')},
      {8, "123456789", "123456789"},
      {3, "123", "123"},
      {-5, "AB", "AB"},
  };
  for (const Case& c : cases) {
    PrintLine textLine("X");
    AppendTextField(static_cast<std::int16_t>(c.fieldColumns), c.datum, textLine);
    EXPECT_EQ(textLine, "X" + c.expected) << c.fieldColumns << " " << c.datum;
  }
}

}  // namespace
}  // namespace keldo
