// The page drawn as the printer's dots: one pixel per graphics column and per pin.
#include "preview/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "preview/stream_parser.h"
#include "preview/test_font.h"
#include "support/bytes.h"
#include "support/printer_bytes.h"

namespace keldo::preview {
namespace {

// The dots of one pixel row from x to x + width, as '#' and '.'.
std::string Row(const Raster& raster, int y, int x, int width) {
  std::string row;
  for (int i = x; i < x + width; ++i) row += raster.Dot(i, y) ? '#' : '.';
  return row;
}
std::string Column(const Raster& raster, int x, int y, int height) {
  std::string column;
  for (int i = y; i < y + height; ++i) column += raster.Dot(x, i) ? '#' : '.';
  return column;
}

Raster Draw(const std::string& stream, CommandFamily set) {
  return RenderPage(ParseStream(stream, set).pages.at(0), set, TestFont());
}

TEST(RasterTest, BarsAndSpacesAreWholeColumnsOfDots) {
  // A space of 2 columns, a bar of 1, a space of 1, a bar of 3: one pixel per column.
  for (CommandFamily set : {CommandFamily::kPcpr, CommandFamily::kEscp}) {
    const bool pcpr = set == CommandFamily::kPcpr;
    const auto bar = pcpr ? test::PcprBar : test::EscpBar;
    const auto space = pcpr ? test::PcprSpace : test::EscpSpace;
    const Raster raster = Draw(space(2) + bar(1) + space(1) + bar(3), set);
    EXPECT_EQ(raster.dpi_x, pcpr ? 160 : 180);
    for (int y : {0, 23}) EXPECT_EQ(Row(raster, y, 0, 9), "..#.###..") << y;
    EXPECT_EQ(Row(raster, 24, 0, 9), ".........");
  }
}

TEST(RasterTest, PinsAreDrawnTopFirst) {
  const Raster raster = Draw(test::Hex("1B 2A 27 01 00 80 00 01"), CommandFamily::kEscp);
  EXPECT_EQ(Column(raster, 0, 0, 26), std::string("#") + std::string(22, '.') + "#..");
}

TEST(RasterTest, SuccessiveBarLinesTouch) {
  // Bar lines 1/8 inch apart: 22.5 pins, so the 24-pin bands overlap and leave no white row.
  for (CommandFamily set : {CommandFamily::kPcpr, CommandFamily::kEscp}) {
    const bool pcpr = set == CommandFamily::kPcpr;
    const std::string line = (pcpr ? test::PcprBar(2) : test::EscpBar(2)) + test::kCrLf;
    const Raster raster =
        Draw((pcpr ? test::kSetupPcpr : test::kSetupEscp) + line + line + line, set);
    // Lines start at pins 0, 22 and 45; the last band ends at 45 + 24.
    EXPECT_EQ(Column(raster, 1, 0, 70), std::string(45 + 24, '#') + ".");
  }
}

TEST(RasterTest, TextStaysInsideItsCell) {
  // 12 cpi cells of 15 dots at 180 dpi: the glyph of "I" inks only the second cell, within the
  // line's 24 pins.
  const Raster raster = Draw(test::kSetupEscp + " I", CommandFamily::kEscp);
  int inked = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (!raster.Dot(x, y)) continue;
      ++inked;
      EXPECT_TRUE(x >= 15 && x < 30 && y < 24) << x << "," << y;
    }
  }
  EXPECT_GT(inked, 20);
}

// The cell's dots as text, one line per pixel row, for comparing two glyphs.
std::string Cell(const Raster& raster, int left, int width) {
  std::string dots;
  for (int y = 0; y < kPinsPerColumn; ++y) dots += Row(raster, y, left, width) + "\n";
  return dots;
}

TEST(RasterTest, KanaAndKanjiAreDrawnAsGlyphsInTheirCells) {
  // After the set-up, 15-dot cells at 180 dpi: a double-byte character takes two, a half-width
  // katakana one. A code that is no character is drawn as its cell's outline: the glyphs must
  // neither be that outline nor one another.
  struct Case {
    const char* name;
    std::string text;
    int cells;
  };
  const Case cases[] = {
      {"katakana KA", test::Sj("カ"), 2},
      {"hiragana NA", test::Sj("な"), 2},
      {"kanji KAN", test::Sj("漢"), 2},
      {"half-width katakana KA", test::Sj("ｶ"), 1},
  };
  const std::string outline =
      Cell(Draw(test::kSetupEscp + "\x85\x40", CommandFamily::kEscp), 0, 30);
  EXPECT_EQ(outline.substr(2 * 31, 30), "." + std::string(28, '#') + ".") << outline;
  std::vector<std::string> seen = {outline};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Raster raster = Draw(test::kSetupEscp + c.text + "A", CommandFamily::kEscp);
    const int width = 15 * c.cells;
    const std::string glyph = Cell(raster, 0, width);
    const auto inked = std::count(glyph.begin(), glyph.end(), '#');
    EXPECT_GT(inked, 3 * width) << glyph;
    EXPECT_LT(inked, width * kPinsPerColumn / 2) << glyph;
    for (const std::string& other : seen) EXPECT_NE(glyph, other) << glyph;
    seen.push_back(glyph);
    // Nothing below the line's pins; the "A" after it starts in the next cell.
    EXPECT_EQ(Row(raster, kPinsPerColumn, 0, width + 15), std::string(width + 15, '.'));
  }
}

TEST(RasterTest, ThePaperIsEightInchesWideAndElevenLong) {
  const Raster pcpr = Draw("A", CommandFamily::kPcpr);
  EXPECT_EQ(pcpr.width, 8 * 160);
  EXPECT_EQ(pcpr.height, 11 * 180);
  const Raster escp = Draw("A", CommandFamily::kEscp);
  EXPECT_EQ(escp.width, 8 * 180);
}

}  // namespace
}  // namespace keldo::preview
