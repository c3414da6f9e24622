#include "row/row_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/line_units.h"

namespace keldo {
namespace {

constexpr std::uint64_t kCell = 120;
constexpr Code39Options kPlain{};
constexpr Code39Options kMod43{.mod43_check = true};
constexpr Code39Options kFullAscii{.full_ascii = true};
constexpr Code39Options kBoth{.mod43_check = true, .full_ascii = true};

// The settings a case of the tables below varies.
struct BarSettings {
  std::int16_t printer;
  std::int16_t narrow;
  std::int16_t margin;
  Code39Options options;

  Settings Of() const {
    Settings settings;
    settings.printerType = printer;
    settings.narrowDots = narrow;
    settings.marginColumns = margin;
    return settings;
  }
  std::string Name() const {
    return "E" + std::to_string(printer) + " N" + std::to_string(narrow) + " K" +
           std::to_string(margin) + " mod43 " + std::to_string(options.mod43_check) +
           " full ASCII " + std::to_string(options.full_ascii);
  }
};

// A file-mode row as the run builds one: the left margin, then each datum's text field and bars
// (from kept symbols where they all are) and a margin after it.
Row& BuildFileRow(RowBuilder& builder, std::initializer_list<std::string_view> data) {
  builder.Start();
  builder.AddMargin();
  for (const std::string_view datum : data) {
    builder.Take(datum);
    const bool known = builder.DrawKnown();
    builder.AddText(known);
    if (!known) builder.DrawBars();
    builder.AddMargin();
  }
  return builder.Built();
}

TEST(RowBuilderTest, TheWidthIsWhatThePrinterMovesAcrossTheLines) {
  const SymbolTable symbols = LoadSymbolTable();
  const BarSettings settings_cases[] = {
      {0, 2, 6, kPlain},     {1, 2, 6, kPlain}, {2, 3, 0, kPlain},
      {0, 2, 6, kMod43},     {1, 2, 6, kMod43}, {0, 1, 3, kFullAscii},
      {1, 2, 6, kFullAscii}, {1, 4, 2, kBoth},  {0, 0, 1, kPlain},  // N0: commands of no columns
      {0, 40, 2, kPlain},  // wide elements of 112 dots: two commands each
      {1, 40, 2, kMod43},
  };
  // Rows of whole symbols, of bytes outside Code 39 (their gap alone), of a Shift-JIS pair, of
  // an empty datum and of lower case (full ASCII pairs).
  const std::initializer_list<std::string_view> rows[] = {
      {"A-1", "Z9.$"},
      {"1x", "", "\x82\xA0"},
      {"abc", "*", "%+/"},
      {"12345678"},
  };
  for (const auto& c : settings_cases) {
    BarcodeEncoder encoder;  // one for all the rows, as for a run: later rows copy kept symbols
    RowBuilder builder(c.Of(), c.options, symbols, encoder);
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& data : rows) {
        const Row& row = BuildFileRow(builder, data);
        const std::string what =
            c.Name() + " row of " + std::string(*data.begin()) + " pass " + std::to_string(pass);
        EXPECT_EQ(row.width.bars, test::LineUnits(row.bars, c.printer)) << what;
        EXPECT_EQ(row.width.text, row.text.size() * kCell) << what;
        EXPECT_EQ(row.barcodes, static_cast<int>(data.size())) << what;
      }
    }
  }
}

TEST(RowBuilderTest, ARowOfWholeSymbolsIsItsMarginsAndItsSymbols) {
  const SymbolTable symbols = LoadSymbolTable();
  const BarSettings cases[] = {{0, 2, 6, kPlain},
                               {1, 2, 0, kPlain},
                               {0, 1, 3, kPlain},
                               {0, 40, 2, kPlain},
                               {1, 40, 2, kPlain}};
  for (const auto& c : cases) {
    BarcodeEncoder encoder;
    RowBuilder builder(c.Of(), c.options, symbols, encoder);
    // A dot: 1/160 inch in PC-PR, 1/180 in ESC/P, of 1/1440.
    const std::uint64_t dot = c.printer == 0 ? 9 : 8;
    for (int pass = 0; pass < 2; ++pass) {
      const Row& row = BuildFileRow(builder, {"A-1", "", "Z9.$"});
      // 13 symbols: 6 narrow and 4 wide elements each, the gap included; 4 margins.
      const std::uint64_t symbol_dots = 6u * c.narrow + 4u * WideDots(c.narrow);
      EXPECT_EQ(row.width.bars, 4u * c.margin * kCell + 13 * symbol_dots * dot)
          << c.Name() << " pass " << pass;
    }
  }
}

TEST(RowBuilderTest, OnlyTheLinesThatPrintHaveAWidth) {
  const SymbolTable symbols = LoadSymbolTable();
  // No bar line below H1, a text line only at S1.
  const struct {
    std::int16_t bar_height;
    std::int16_t show_digits;
    bool text_line;
    int bar_lines;
  } cases[] = {
      {3, 1, true, 3},  {1, 1, true, 1},  {0, 1, true, 0},   {-2, 1, true, 0},
      {3, 0, false, 3}, {3, 2, false, 3}, {3, -1, false, 3}, {0, 0, false, 0},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.barHeightLines = c.bar_height;
    settings.showDigits = c.show_digits;
    const std::string what =
        "H" + std::to_string(c.bar_height) + " S" + std::to_string(c.show_digits);
    EXPECT_EQ(LayoutOf(settings).text_line, c.text_line) << what;
    EXPECT_EQ(LayoutOf(settings).bar_lines, c.bar_lines) << what;
    EXPECT_EQ(FileRowLines(settings), 3 + c.bar_lines) << what;
    BarcodeEncoder encoder;
    RowBuilder builder(settings, {}, symbols, encoder);
    const Row& row = BuildFileRow(builder, {"12", "AB"});
    EXPECT_EQ(row.width.bars, c.bar_lines > 0 ? test::LineUnits(row.bars, 0) : 0) << what;
    EXPECT_EQ(row.width.text, c.text_line ? row.text.size() * kCell : 0) << what;
    EXPECT_FALSE(row.text.empty()) << what;  // built all the same, for the field widths
  }
}

}  // namespace
}  // namespace keldo
