// Where a reading lies among the bars of a row, and whether it has Code 39's quiet zone: the one
// rule that both decoders' readings are held to.
#include "preview/quiet_zone.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "preview/raster.h"

namespace keldo::preview {
namespace {

// A row drawn from a picture: '#' ink, anything else paper.
std::vector<std::uint8_t> Row(const std::string& picture) {
  std::vector<std::uint8_t> row;
  for (char c : picture) row.push_back(c == '#' ? kInk : kPaper);
  return row;
}

// The ten bars of a barcode with no data symbols (start and stop), each `narrow` wide with
// `narrow` of paper between: its narrowest bar is `narrow`.
std::string Barcode(int narrow) {
  std::string bars;
  for (int i = 0; i < 10; ++i) {
    if (i > 0) bars += std::string(narrow, '.');
    bars += std::string(narrow, '#');
  }
  return bars;
}
std::string Paper(int width) { return std::string(width, '.'); }

TEST(QuietZoneTest, BarsAreTheRunsOfInk) {
  const std::vector<std::uint8_t> row = Row("##..#...###");
  const std::vector<Bar> bars = BarsOf(row.data(), static_cast<int>(row.size()));
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].left, 0);
  EXPECT_EQ(bars[0].right, 1);
  EXPECT_EQ(bars[1].left, 4);
  EXPECT_EQ(bars[2].left, 8);
  EXPECT_EQ(bars[2].right, 10);  // ink up to the row's last pixel
}

TEST(QuietZoneTest, AReadingCountsWithItsQuietZoneOnBothSides) {
  const int n1 = static_cast<int>(Barcode(1).size());  // 19 pixels
  struct Case {
    const char* name;
    std::string row;
    int left, right;              // where the decoder placed its reading
    std::optional<int> from;      // where the barcode's first bar lies, when it counts
    int carriage_edge = INT_MAX;  // the first pixel past the carriage, which prints nothing
  };
  const Case cases[] = {
      {"alone on paper", Paper(12) + Barcode(1) + Paper(12), 12, 30, 12},
      {"at the page's left edge", Barcode(1) + Paper(10), 0, 18, 0},
      {"its last bar in the page's last column", Paper(10) + Barcode(1), 10, 28, 10},
      {"a decoder names the paper just past its last bar", Barcode(1) + Paper(30), 20, 20, 0},
      {"named further off than its quiet zone", Barcode(1) + Paper(30), 30, 30, std::nullopt},
      {"ten narrow elements of paper before it", "#" + Paper(10) + Barcode(1), 11, 29, 11},
      {"nine", "#" + Paper(9) + Barcode(1), 10, 28, std::nullopt},
      {"ten after it", Barcode(1) + Paper(10) + "#", 0, 18, 0},
      {"nine after it", Barcode(1) + Paper(9) + "#", 0, 18, std::nullopt},
      {"touching another", Barcode(1) + Paper(2) + Barcode(1), 0, 18, std::nullopt},
      {"the other of them", Barcode(1) + Paper(2) + Barcode(1), n1 + 2, 2 * n1 + 1, std::nullopt},
      {"two with no paper between", Paper(10) + Barcode(1) + Barcode(1), 29, 47, std::nullopt},
      // The quiet zone is ten of the barcode's own narrowest bar: 40 pixels at 4.
      {"wide bars, 39 pixels from ink", "#" + Paper(39) + Barcode(4), 40, 115, std::nullopt},
      {"wide bars, 40 pixels from ink", "#" + Paper(40) + Barcode(4), 41, 116, 41},
      // Past the carriage's right edge is no paper: the quiet zone must lie before it.
      {"its last bar at the carriage's edge", Paper(10) + Barcode(1), 10, 28, std::nullopt, 29},
      {"ten before the carriage's edge", Paper(10) + Barcode(1) + Paper(10), 10, 28, 10, 39},
      {"nine before it", Paper(10) + Barcode(1) + Paper(9), 10, 28, std::nullopt, 38},
      {"ten before it, beside ink", Paper(10) + Barcode(1) + Paper(10) + "#", 10, 28, 10, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> row = Row(c.row);
    const std::optional<Bar> placed = PlaceBarcode(BarsOf(row.data(), static_cast<int>(row.size())),
                                                   0, c.left, c.right, c.carriage_edge);
    ASSERT_EQ(placed.has_value(), c.from.has_value());
    if (!placed) continue;
    EXPECT_EQ(placed->left, *c.from);
    EXPECT_EQ(placed->right - placed->left + 1, c.name[0] == 'w' ? 76 : n1);
  }
  // The number of bars is the reading's: a barcode of one data symbol has fifteen.
  const std::vector<std::uint8_t> row = Row(Barcode(1) + Paper(10));
  const std::vector<Bar> bars = BarsOf(row.data(), static_cast<int>(row.size()));
  EXPECT_FALSE(PlaceBarcode(bars, 1, 0, 18));
}

TEST(QuietZoneTest, TheInkAroundACrowdedReadingSpansTheBarcodesTooCloseToIt) {
  // Three barcodes two pixels apart, then paper of their quiet zone and a fourth.
  const std::string three = Barcode(1) + Paper(2) + Barcode(1) + Paper(2) + Barcode(1);
  const std::vector<std::uint8_t> row = Row(Paper(5) + three + Paper(10) + Barcode(1));
  const std::vector<Bar> bars = BarsOf(row.data(), static_cast<int>(row.size()));
  const int end = 5 + static_cast<int>(three.size()) - 1;
  for (int at : {5, 30, end, end + 2}) {
    SCOPED_TRACE(at);
    const Bar ink = CrowdAround(bars, at, at);
    EXPECT_EQ(ink.left, 5);
    EXPECT_EQ(ink.right, end);
  }
}

}  // namespace
}  // namespace keldo::preview
