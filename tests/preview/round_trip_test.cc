// The proof that keldo's barcodes scan: keldo prints every Code 39 data character in both command
// sets and several narrow widths, the preview draws the printer's dots, zbar reads them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/barcode_reader.h"
#include "preview/raster.h"
#include "preview/stream_parser.h"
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

TEST(RoundTripTest, EveryDataCharacterScansInBothCommandSetsAtEveryNarrowWidth) {
  test::TempDir dir;
  for (int printer : {0, 1}) {
    for (int narrow = 1; narrow <= 4; ++narrow) {
      for (const char* data : kData) {
        SCOPED_TRACE("E" + std::to_string(printer) + " N" + std::to_string(narrow) + " " + data);
        const std::string stream = PrintWithKeldo(
            dir,
            {"D" + std::string(data), "E" + std::to_string(printer), "N" + std::to_string(narrow)});
        const CommandSet set = DetectCommandSet(stream);
        EXPECT_EQ(set, printer == 0 ? CommandSet::kPcpr : CommandSet::kEscp);
        const Document document = ParseStream(stream, set);
        EXPECT_EQ(document.warnings, std::vector<std::string>{});
        ASSERT_EQ(document.pages.size(), 1u);
        const std::vector<ReadBarcode> read = ReadBarcodes(RenderPage(document.pages[0], set));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].data, data);
      }
    }
  }
}

TEST(RoundTripTest, TheRowsOfADataFileScanSideBySide) {
  test::TempDir dir;
  // Seven data, a blank among them (only a data file can carry one): a row of four, then three.
  test::WriteFile(dir / "data.txt",
                  "**********\r\nA1\r\nB-22\r\nC 333\r\n4444\r\n$5\r\n/6+\r\n%7.\r\n");
  for (const char* printer : {"E0", "E1"}) {
    SCOPED_TRACE(printer);
    const std::string stream = PrintWithKeldo(dir, {"Fdata.txt", printer});
    const Document document = ParseStream(stream, DetectCommandSet(stream));
    EXPECT_EQ(document.warnings, std::vector<std::string>{});
    ASSERT_EQ(document.pages.size(), 1u);
    std::vector<std::string> read;
    for (const ReadBarcode& barcode : ReadBarcodes(RenderPage(document.pages[0], document.set))) {
      read.push_back(barcode.data);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"A1", "B-22", "C 333", "4444", "$5", "/6+", "%7."}));
  }
}

TEST(RoundTripTest, APageWithoutBarsReadsNothing) {
  test::TempDir dir;
  const std::string stream = PrintWithKeldo(dir, {"D123", "H0"});  // the text line alone
  const Document document = ParseStream(stream, CommandSet::kPcpr);
  EXPECT_TRUE(ReadBarcodes(RenderPage(document.pages.at(0), document.set)).empty());
}

}  // namespace
}  // namespace keldo::preview
