// The proof that keldo's barcodes scan: keldo prints every Code 39 data character in both command
// sets and several narrow widths, the preview draws the printer's dots, and two independent
// decoders, zbar and ZXing-C++, each read them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/barcode_check.h"
#include "preview/raster.h"
#include "preview/stream_parser.h"
#include "preview/test_font.h"
#include "support/process.h"

namespace keldo::preview {
namespace {

// The 43 data characters of Code 39 but the blank (which no switch can carry), in two barcodes
// so that each fits the carriage at the widest narrow width.
constexpr const char* kData[] = {"0123456789ABCDEFGHIJK", "LMNOPQRSTUVWXYZ-.$/+%"};

std::string PrintWithKeldo(const test::TempDir& dir, const std::vector<std::string>& switches) {
  const std::string prn = dir / "keldo.prn";
  const auto result =
      test::RunProcess(KELDO_BINARY, switches, {"KELDO_PRN=" + prn, "KELDO_PORT="}, dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
  return test::ReadFile(prn);
}

// What each decoder read on the stream's page, in reading order; the stream draws one page,
// without warnings.
struct Reads {
  std::vector<std::string> zbar;
  std::vector<std::string> zxing;
};
Reads ReadBack(const std::string& stream) {
  const Document document = ParseStream(stream, DetectCommandSet(stream));
  EXPECT_EQ(document.warnings, std::vector<std::string>{});
  EXPECT_EQ(document.pages.size(), 1u);
  PageDecoder decoder;
  Reads reads;
  for (const Page& page : document.pages) {
    for (const CheckedBarcode& barcode :
         decoder.Read(page, RenderPage(page, document.set, TestFont())).barcodes) {
      reads.zbar.push_back(barcode.zbar.value_or("(nothing)"));
      reads.zxing.push_back(barcode.zxing.value_or("(nothing)"));
    }
  }
  return reads;
}

TEST(RoundTripTest, EveryDataCharacterScansInBothCommandSetsAtEveryNarrowWidth) {
  test::TempDir dir;
  for (int printer : {0, 1}) {
    for (int narrow = 1; narrow <= 4; ++narrow) {
      for (const char* data : kData) {
        SCOPED_TRACE("E" + std::to_string(printer) + " N" + std::to_string(narrow) + " " + data);
        const std::string stream = PrintWithKeldo(
            dir,
            {"D" + std::string(data), "E" + std::to_string(printer), "N" + std::to_string(narrow)});
        EXPECT_EQ(DetectCommandSet(stream), printer == 0 ? CommandSet::kPcpr : CommandSet::kEscp);
        const Reads reads = ReadBack(stream);
        EXPECT_EQ(reads.zbar, std::vector<std::string>{data});
        EXPECT_EQ(reads.zxing, std::vector<std::string>{data});
      }
    }
  }
}

TEST(RoundTripTest, TheRowsOfADataFileScanSideBySide) {
  test::TempDir dir;
  // Eight data, a blank among them (only a data file can carry one): two rows of four. The second
  // row starts with a barcode of no data symbols (lower case is not Code 39), which neither
  // decoder takes for a barcode; the three after it still scan.
  test::WriteFile(dir / "data.txt",
                  "**********\r\nA1\r\nB-22\r\nC 333\r\n4444\r\nlower\r\n$5\r\n/6+\r\n%7.\r\n");
  const std::vector<std::string> data = {"A1", "B-22", "C 333", "4444", "$5", "/6+", "%7."};
  for (const char* printer : {"E0", "E1"}) {
    SCOPED_TRACE(printer);
    const Reads reads = ReadBack(PrintWithKeldo(dir, {"Fdata.txt", printer}));
    EXPECT_EQ(reads.zbar, data);
    EXPECT_EQ(reads.zxing, data);
  }
}

TEST(RoundTripTest, APageWithoutBarsReadsNothing) {
  test::TempDir dir;
  const Reads reads = ReadBack(PrintWithKeldo(dir, {"D123", "H0"}));  // the text line alone
  EXPECT_TRUE(reads.zbar.empty());
}

}  // namespace
}  // namespace keldo::preview
