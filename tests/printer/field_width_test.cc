#include "printer/field_width.h"

#include <gtest/gtest.h>

#include "platform/run_error.h"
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
    Settings settings;
    settings.barcodeData = std::string(static_cast<std::size_t>(c.length), 'A');
    settings.narrowDots = static_cast<std::int16_t>(c.narrow);
    settings.marginColumns = static_cast<std::int16_t>(c.margin);
    ComputeFieldWidth(settings);
    EXPECT_EQ(settings.fieldColumns, c.fieldColumns)
        << "L " << c.length << " N " << c.narrow << " K " << c.margin;
  }
}

TEST(FieldWidthTest, TheCacheGivesTheComputedWidthAsLengthAndSettingsChange) {
  FieldWidthCache cache;
  // Each length twice with the same settings, then other settings for a length already kept,
  // then a length past the cache.
  const WidthCase cases[] = {{6, 2, 6, 23},    {6, 2, 6, 23},     {10, 2, 6, 32},   {10, 2, 6, 32},
                             {6, 4, 6, 39},    {6, 4, 6, 39},     {6, 4, 5, 38},    {0, 2, 6, 11},
                             {100, 0, -3, -1}, {600, 4, 6, 2534}, {600, 4, 6, 2534}};
  for (const WidthCase& c : cases) {
    Settings settings;
    settings.barcodeData = std::string(static_cast<std::size_t>(c.length), 'A');
    settings.narrowDots = static_cast<std::int16_t>(c.narrow);
    settings.marginColumns = static_cast<std::int16_t>(c.margin);
    Settings computed = settings;
    ComputeFieldWidth(computed);
    cache.Compute(settings);
    EXPECT_EQ(settings.fieldColumns, computed.fieldColumns)
        << "L " << c.length << " N " << c.narrow << " K " << c.margin;
    EXPECT_EQ(settings.fieldColumns, c.fieldColumns);
  }
}

TEST(FieldWidthTest, ACountOfSymbolsTakesThePlaceOfTheLength) {
  // The datum "abc-12" (6 bytes) as the Code 39 options carry it: 9 or 10 symbols, or 4 when
  // the bars leave abc out; directly and through the cache, which the byte length met first
  // must not answer for the count.
  const WidthCase cases[] = {
      {6, 2, 6, 23}, {9, 2, 6, 30}, {10, 2, 6, 32}, {4, 2, 6, 19}, {70, 2, 6, 158}};
  FieldWidthCache cache;
  for (const WidthCase& c : cases) {
    Settings settings;
    settings.barcodeData = "abc-12";
    const auto symbols = static_cast<std::size_t>(c.length);
    ComputeFieldWidth(settings, symbols);
    EXPECT_EQ(settings.fieldColumns, c.fieldColumns) << c.length;
    settings.fieldColumns = 0;
    cache.Compute(settings, symbols);
    EXPECT_EQ(settings.fieldColumns, c.fieldColumns) << c.length;
  }
}

TEST(FieldWidthTest, TheCacheNeverKeepsAWidthThatEndsTheRun) {
  FieldWidthCache cache;
  Settings settings;
  settings.narrowDots = 2;
  settings.barcodeData = "AB";
  cache.Compute(settings);
  settings.narrowDots = -32768;
  settings.marginColumns = 1;
  settings.barcodeData = "";
  for (int again = 0; again < 2; ++again) {
    EXPECT_EQ(test::ErrorNumberOf([&] { cache.Compute(settings); }), 6) << "time " << again;
  }
}

TEST(FieldWidthTest, MarginLessNarrowWrapsInSixteenBits) {
  Settings settings;
  settings.narrowDots = -32768;
  settings.marginColumns = 1;  // 1 - (-32768) wraps to -32767
  settings.barcodeData = "";
  // 32 * -32768 * 12 / 160 = -78643.2, plus -32767 plus 2: beyond 16 bits.
  EXPECT_EQ(test::ErrorNumberOf([&] { ComputeFieldWidth(settings); }), 6);
}

TEST(FieldWidthTest, AWidthBeyondSixteenBitsEndsTheRunWithError6) {
  Settings settings;
  settings.narrowDots = 100;
  settings.barcodeData = std::string(4000, '1');
  EXPECT_EQ(test::ErrorNumberOf([&] { ComputeFieldWidth(settings); }), 6);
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
    Settings settings;
    settings.fieldColumns = static_cast<std::int16_t>(c.fieldColumns);
    PrintLine textLine("X");
    AppendTextField(settings, c.datum, textLine);
    EXPECT_EQ(textLine, "X" + c.expected) << c.fieldColumns << " " << c.datum;
  }
}

}  // namespace
}  // namespace keldo
