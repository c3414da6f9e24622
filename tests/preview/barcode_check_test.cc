// The two decoders' readings paired barcode by barcode, and the strips of a page they scan.
#include "preview/barcode_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keldo::preview {
namespace {

// A barcode as "zbar|zxing@x", "-" for a decoder that read nothing.
std::vector<std::string> Show(const std::vector<CheckedBarcode>& barcodes) {
  std::vector<std::string> shown;
  for (const CheckedBarcode& b : barcodes) {
    shown.push_back(b.zbar.value_or("-") + "|" + b.zxing.value_or("-") + "@" + std::to_string(b.x) +
                    (b.agreed() ? "" : " disagree"));
  }
  return shown;
}

TEST(BarcodeCheckTest, ReadsArePairedByWhereTheyLie) {
  struct Case {
    const char* name;
    std::vector<ReadBarcode> zbar;
    std::vector<ReadBarcode> zxing;
    std::vector<std::string> paired;
  };
  const Case cases[] = {
      {"both read alike", {{"A1", 10, 90}}, {{"A1", 12, 88}}, {"A1|A1@10"}},
      {"side by side, each found by both",
       {{"A1", 10, 90}, {"B2", 200, 280}},
       {{"B2", 201, 279}, {"A1", 11, 89}},
       {"A1|A1@10", "B2|B2@200"}},
      {"read differently", {{"A1", 10, 90}}, {{"AI", 10, 90}}, {"A1|AI@10 disagree"}},
      {"only zbar", {{"A1", 10, 90}}, {}, {"A1|-@10 disagree"}},
      {"only ZXing, left of one both read",
       {{"B2", 200, 280}},
       {{"A1", 10, 90}, {"B2", 200, 280}},
       {"-|A1@10 disagree", "B2|B2@200"}},
      {"the same text in two places is two barcodes",
       {{"A1", 10, 90}},
       {{"A1", 200, 280}},
       {"A1|-@10 disagree", "-|A1@200 disagree"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(PairReads(c.zbar, c.zxing, 0)), c.paired);
  }
}

TEST(BarcodeCheckTest, BandsJoinOverlappingLinesAndSpanTheirPrintedPins) {
  Page page;
  // Three bar lines 1/8 inch (22.5 pins) apart, one strip; a text line between; a line of only
  // its top 8 pins; a line cut by the page's end.
  for (int line : {0, 1, 2}) page.columns.push_back({0, line * 45, 10, 9, 0xFFFFFF});
  page.text.push_back({0, 5 * 45, 120, 'A'});
  page.columns.push_back({0, 10 * 45, 10, 9, 0xFF0000});
  page.columns.push_back({0, 87 * 45, 10, 9, 0xFFFFFF});
  const std::vector<Band> bands = BarBands(page, 1980);
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0].top, 0);
  EXPECT_EQ(bands[0].bottom, 45 + 24);
  EXPECT_EQ(bands[1].top, 225);
  EXPECT_EQ(bands[1].bottom, 225 + 8);
  EXPECT_EQ(bands[2].top, 1957);
  EXPECT_EQ(bands[2].bottom, 1980);
}

}  // namespace
}  // namespace keldo::preview
