// Labels as people print them, read back: keldo prints a spreadsheet's column on a label pitch
// and a form length, keldo-preview draws the dots, and both decoders read every barcode, each on
// one page at its place.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "preview/barcode_check.h"
#include "preview/raster.h"
#include "preview/stream_parser.h"
#include "preview/test_font.h"
#include "support/process.h"

namespace keldo::preview {
namespace {

// Where a row's bars begin below its text line's top: the band of the first bar line, one line
// (1/8 inch, 22.5 pixel rows at 180 dpi) down, in the pixel row that holds its top edge.
constexpr int kFirstBarsRow = 22;

struct Printed {
  std::string stream;
  std::string errors;
};

// keldo FFILE with the settings given (and none of the environment's), the printer a file.
Printed PrintLabels(const test::TempDir& dir, const std::string& file,
                    const std::vector<std::string>& switches,
                    const std::vector<std::string>& settings) {
  const std::string prn = dir / "labels.prn";
  std::vector<std::string> env = {"KELDO_PRN=" + prn,
                                  "KELDO_PORT=",
                                  "KELDO_CHECK=",
                                  "KELDO_CODE39=",
                                  "KELDO_ROW_PITCH=",
                                  "KELDO_PAGE_LENGTH=",
                                  "KELDO_CSV_COLUMN=",
                                  "KELDO_CSV_HEADER=",
                                  "KELDO_CSV_COUNT=",
                                  "KELDO_DATA_ENCODING=",
                                  "KELDO_CONSOLE_ENCODING=UTF-8"};
  env.insert(env.end(), settings.begin(), settings.end());
  std::vector<std::string> args = {"F" + file};
  args.insert(args.end(), switches.begin(), switches.end());
  const auto result = test::RunProcess(KELDO_BINARY, args, env, dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
  return {test::ReadFile(prn), result.err};
}

// A barcode as read: both decoders agree on it, on the page it was printed on.
struct Label {
  std::string data;
  std::size_t page = 0;  // from 0
  int y = 0;             // its band's top row, in the page's pixels
};

std::vector<Label> ReadLabels(const std::string& stream) {
  const Document document = ParseStream(stream, DetectCommandSet(stream));
  EXPECT_EQ(document.warnings, std::vector<std::string>{});
  PageDecoder decoder(Code39Reading{});
  std::vector<Label> labels;
  for (std::size_t page = 0; page < document.pages.size(); ++page) {
    const Raster raster = RenderPage(document.pages[page], document.set, TestFont());
    for (const CheckedBarcode& barcode : decoder.Read(document.pages[page], raster).barcodes) {
      EXPECT_TRUE(barcode.agreed())
          << barcode.zbar.value_or("-") << " / " << barcode.zxing.value_or("-");
      labels.push_back({barcode.data(), page, barcode.y});
    }
  }
  return labels;
}

std::vector<std::string> DataOf(const std::vector<Label>& labels) {
  std::vector<std::string> data;
  for (const Label& label : labels) data.push_back(label.data);
  return data;
}

// A spreadsheet export with a Japanese header, in each encoding keldo reads, named by the header
// in the console's UTF-8: the column and the count are found, a byte-order mark is no part of the
// first name, and every label reads back.
TEST(LabelsTest, ASpreadsheetExportInEveryEncodingPrintsItsColumn) {
  struct Encoded {
    const char* what;
    std::string contents;
    const char* encoding;
  };
  const std::string rows = ",2\r\nA-1,\"Widget, large\",2\r\nB-2,Gadget,1\r\n";
  const std::vector<Encoded> files = {
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF\xE5\x93\x81\xE7\x95\xAA,\xE5\x90\x8D,\xE6\x95\xB0\xE9\x87\x8F" +
           std::string("\r\nA-1,\"Widget, large\",2\r\nB-2,Gadget,1\r\n"),
       ""},
      {"EUC-JP",
       "\xC9\xCA\xC8\xD6,\xCC\xBE,\xBF\xF4\xCE\xCC" +
           std::string("\r\nA-1,\"Widget, large\",2\r\nB-2,Gadget,1\r\n"),
       "EUC-JP"},
      {"CP932",
       "\x95\x69\x94\xD4,\x96\xBC,\x90\x94\x97\xCA" +
           std::string("\r\nA-1,\"Widget, large\",2\r\nB-2,Gadget,1\r\n"),
       ""},
  };
  for (const Encoded& file : files) {
    SCOPED_TRACE(file.what);
    test::TempDir dir;
    test::WriteFile(dir / "export.csv", file.contents);
    for (const char* printer : {"E0", "E1"}) {
      const Printed printed = PrintLabels(
          dir, "export.csv", {printer, "R1"},
          {"KELDO_CSV_COLUMN=\xE5\x93\x81\xE7\x95\xAA", "KELDO_CSV_COUNT=\xE6\x95\xB0\xE9\x87\x8F",
           std::string("KELDO_DATA_ENCODING=") + file.encoding});
      EXPECT_EQ(printed.errors, "");
      EXPECT_EQ(DataOf(ReadLabels(printed.stream)), (std::vector<std::string>{"A-1", "A-1", "B-2"}))
          << printer;
    }
  }
}

// A data file of `count` distinct data, L001 on.
std::string NumberedItems(int count, std::vector<std::string>& data) {
  std::string file = "**********\r\n";
  for (int i = 1; i <= count; ++i) {
    char datum[8];
    std::snprintf(datum, sizeof datum, "L%03d", i);
    data.emplace_back(datum);
    file += std::string(datum) + "\r\n";
  }
  return file;
}

// Labels of 1 7/16 inch on 11-inch forms: seven a form, each form's first at its top, each next
// one a pitch below, within the precision of the command set (and a pixel of the band's edge).
TEST(LabelsTest, EveryLabelIsOnePitchBelowTheLastAndAFormHoldsWholeLabels) {
  test::TempDir dir;
  std::vector<std::string> data;
  test::WriteFile(dir / "items.txt", NumberedItems(22, data));
  for (const char* printer : {"E0", "E1"}) {
    SCOPED_TRACE(printer);
    const Printed printed = PrintLabels(dir, "items.txt", {printer, "R1"},
                                        {"KELDO_ROW_PITCH=1-7/16", "KELDO_PAGE_LENGTH=11"});
    const std::vector<Label> labels = ReadLabels(printed.stream);
    ASSERT_EQ(DataOf(labels), data);
    const double precision_pixels = (std::string(printer) == "E1" ? 180.0 / 360 : 180.0 / 16) + 1;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i].page, i / 7) << labels[i].data;
      const std::size_t form_first = i - i % 7;  // the first label of its form
      const double expected = labels[form_first].y + static_cast<double>(i % 7) * 23 / 16 * 180;
      EXPECT_NEAR(labels[i].y, expected, precision_pixels) << labels[i].data;
    }
  }
}

// Rows of four on 11-inch fanfold, without a pitch: 14 rows a form, none across a fold.
TEST(LabelsTest, NoRowCrossesTheFoldOfAForm) {
  test::TempDir dir;
  std::vector<std::string> data;
  test::WriteFile(dir / "items.txt", NumberedItems(4 * 16, data));
  for (const char* printer : {"E0", "E1"}) {
    SCOPED_TRACE(printer);
    const Printed printed = PrintLabels(dir, "items.txt", {printer}, {"KELDO_PAGE_LENGTH=11"});
    const std::vector<Label> labels = ReadLabels(printed.stream);  // no barcode cut by a page
    ASSERT_EQ(DataOf(labels), data);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i].page, i / (4 * 14)) << labels[i].data;
    }
  }
}

// Labels of 1 1/2 inch on 12-inch forms, read at that form length: eight a form, and the decoder
// says how far below its form's top each label's bars begin, one pitch apart.
TEST(LabelsTest, ThePreviewReadsEachLabelsPlaceOnItsForm) {
  test::TempDir dir;
  std::vector<std::string> data;
  test::WriteFile(dir / "items.txt", NumberedItems(10, data));
  for (const char* printer : {"E0", "E1"}) {
    SCOPED_TRACE(printer);
    const Printed printed = PrintLabels(dir, "items.txt", {printer, "R1"},
                                        {"KELDO_ROW_PITCH=1.5", "KELDO_PAGE_LENGTH=12"});
    test::WriteFile(dir / "labels.prn", printed.stream);
    const auto result = test::RunProcess(
        KELDO_PREVIEW_BINARY, {"--decode", "--no-pages", "--page-length=12", "labels.prn"}, {},
        dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    // The first bars begin where the first text line ends, on every form.
    std::string expected;
    for (std::size_t i = 0; i < data.size(); ++i) {
      char line[96];
      std::snprintf(line, sizeof line, "%zu: %s (%.3f in from the top of the form)\n", i / 8 + 1,
                    data[i].c_str(), (static_cast<double>(i % 8) * 270 + kFirstBarsRow) / 180);
      expected += line;
    }
    EXPECT_EQ(result.out, expected);
  }
}

}  // namespace
}  // namespace keldo::preview
