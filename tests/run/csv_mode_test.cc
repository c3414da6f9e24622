// File mode with the data file read as CSV: the items are a column of its records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "support/bytes.h"
#include "support/printer_bytes.h"
#include "support/run_harness.h"

namespace keldo {
namespace {

using test::Barcode;
using test::Blanks;
using test::kCrLf;
using test::kSetupPcpr;

// A datum longer than the width gets no padding and stays whole. The size is cast to int before
// the subtraction so that the difference can go below zero and be clamped; in the unsigned type it
// would wrap to a huge count. Field(13, "1") is 12 blanks and the digit.
std::string Field(int width, const std::string& datum) {
  return Blanks(std::max(0, width - static_cast<int>(datum.size()))) + datum;
}

// The field width of a datum of plain Code 39 bytes at N2 K6: 11 columns and 2 a byte.
int Width(const std::string& datum) { return 11 + 2 * static_cast<int>(datum.size()); }

// Rows of up to four barcodes (the count that N2 K6 gives), each row its text line, three bar
// lines and two empty lines.
std::string Rows(const std::vector<std::string>& data) {
  // Without data the loop does not run and the result is empty, so a case that prints nothing
  // expects the printer set-up alone.
  std::string rows;
  for (std::size_t start = 0; start < data.size(); start += 4) {
    std::string text;
    // One margin of six blanks opens the bar line and another follows each barcode, so a row of
    // four has five margins.
    std::string bars = Blanks(6);
    // The last row may be short: five items give a row of four, then a row of one, whose text and
    // bars are not padded to the full width.
    for (std::size_t i = start; i < std::min(data.size(), start + 4); ++i) {
      text += Field(Width(data[i]), data[i]);
      bars += Barcode(data[i]) + Blanks(6);
    }
    rows += text + kCrLf;
    // Three bar lines are what a run without an H switch prints, so this helper fits only runs
    // that leave the height alone.
    for (int i = 0; i < 3; ++i) rows += bars + kCrLf;
    rows += kCrLf + kCrLf;
  }
  return rows;
}

// One run of the program and all that it must produce. The printed list holds the items after the
// column is chosen and the counts are applied, in print order and with copies written out; Rows
// turns it into bytes.
struct Case {
  const char* what;
  std::string contents;
  LabelSettings labels;
  std::vector<std::string> printed;
  std::string warnings;  // standard error, UTF-8
};

// GoogleTest finds this function by argument-dependent lookup and names a failing case by its
// description instead of dumping the object's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// The header and count default to empty strings, so a case names only the settings it is about.
// Settings not assigned here keep the defaults of LabelSettings.
LabelSettings Csv(std::string column, std::string header = "", std::string count = "") {
  LabelSettings labels;
  labels.csv_column = std::move(column);
  labels.csv_header = std::move(header);
  labels.csv_count = std::move(count);
  return labels;
}

const Case kCases[] = {
    {"a spreadsheet's column by number",
     "A-100,Widget,5\r\nB-200,Gadget,2\r\n",
     Csv("1"),
     {"A-100", "B-200"},
     ""},
    {"no parameter lines: a line of switches is data",
     "H9,X\r\nK2\r\n",
     Csv("1"),
     {"H9", "K2"},
     ""},
    {"quoted fields hold commas and line ends, counted in the lines",
     "\"A,B\",1\r\n\"C\r\nD\",2\r\nE\r\n",
     Csv("2"),
     {"1", "2"},
     "keldo: warning: DATA.CSV: line 4: the record has no column 2 (it has 1): no barcode\n"},
    {"a header row skipped by KELDO_CSV_HEADER=1",
     "Code,Name\r\n100,A\r\n200,B\r\n",
     Csv("1", "1"),
     {"100", "200"},
     ""},
    {"a header name chooses the column",
     "Name,Code\r\nA,100\r\nB,200\r\n",
     Csv("Code"),
     {"100", "200"},
     ""},
    {"a record without the column is a warning and no barcode",
     "A,1\r\nB\r\nC,3\r\n",
     Csv("2"),
     {"1", "3"},
     "keldo: warning: DATA.CSV: line 2: the record has no column 2 (it has 1): no barcode\n"},
    {"a named column missing from a record names it",
     "Name,Code\r\n\"two\r\nlines\"\r\nB,200\r\n",
     Csv("Code"),
     {"200"},
     "keldo: warning: DATA.CSV: line 2: the record has no column 2 (Code) (it has 1): no "
     "barcode\n"},
    {"a count column prints each item that many times",
     "Code,Qty\r\nA,2\r\nB,0\r\nC,\r\nD,3\r\n",
     Csv("Code", "", "Qty"),
     {"A", "A", "C", "D", "D", "D"},
     ""},
    {"a count that is no whole number prints once, warned",
     "Code,Qty\r\nA,2.5\r\nB,10000\r\nC,1\r\n",
     Csv("1", "", "Qty"),
     {"A", "B", "C"},
     "keldo: warning: DATA.CSV: line 2: the count \"2.5\" (column 2 (Qty)) is no whole number from "
     "0 to 9999: the item prints once\n"
     "keldo: warning: DATA.CSV: line 3: the count \"10000\" (column 2 (Qty)) is no whole number "
     "from 0 to 9999: the item prints once\n"},
    {"a fixed count prints every item that many times",
     "A\r\nB\r\n",
     Csv("1", "", "3"),
     {"A", "A", "A", "B", "B", "B"},
     ""},
    {"a count of 0 prints nothing", "A\r\nB\r\n", Csv("1", "", "0"), {}, ""},
    {"the last records give no item: no empty row",
     "A\r\nB\r\nC\r\nD\r\nE\r\n",
     Csv("2"),
     {},
     "keldo: warning: DATA.CSV: line 1: the record has no column 2 (it has 1): no barcode\n"
     "keldo: warning: DATA.CSV: line 2: the record has no column 2 (it has 1): no barcode\n"
     "keldo: warning: DATA.CSV: line 3: the record has no column 2 (it has 1): no barcode\n"
     "keldo: warning: DATA.CSV: line 4: the record has no column 2 (it has 1): no barcode\n"
     "keldo: warning: DATA.CSV: line 5: the record has no column 2 (it has 1): no barcode\n"},
    {"empty lines hold no record, LF line ends read alike",
     "\n\nA\n\nB\n\n",
     Csv("1"),
     {"A", "B"},
     ""},
    {"an empty file prints nothing", "", Csv("1"), {}, ""},
};

// The fixture holds no state: each case builds its own harness in the test body, so no output
// carries over from one case to the next.
class CsvModeTest : public ::testing::TestWithParam<Case> {};

TEST_P(CsvModeTest, PrintsTheColumn) {
  const Case& c = GetParam();
  test::RunHarness harness;
  harness.files.files["DATA.CSV"] = c.contents;
  harness.labels = c.labels;
  // The command tail is the switch letter F directly followed by the file name, which must match
  // the key used for the contents above.
  const int status = harness.Execute("FDATA.CSV");
  // Warnings do not change the exit status: a run that skips records or replaces a bad count still
  // ends with 0.
  EXPECT_EQ(status, 0) << harness.errors.text;
  // The whole stream is compared from the set-up on, so a stray row or a missing line end fails as
  // well as a wrong barcode.
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Rows(c.printed), harness.device.bytes));
  // Equality, not a search: a case with an empty string also proves that the run gave no warning
  // at all.
  EXPECT_EQ(harness.errors.text, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Records, CsvModeTest, ::testing::ValuesIn(kCases));

// The count of 3 makes three copies of one item, yet each of its two warnings appears once. The
// datum needs both: the small letters are not in Code 39, and the asterisk is its start/stop
// character.
TEST(CsvModeWarningTest, ACopiedItemIsWarnedAboutOnce) {
  test::RunHarness harness;
  harness.files.files["DATA.CSV"] = "a*b\r\n";
  harness.labels = Csv("1", "", "3");
  ASSERT_EQ(harness.Execute("FDATA.CSV"), 0);
  EXPECT_EQ(harness.errors.text,
            "keldo: warning: DATA.CSV: line 1, item 1: \"a*b\": not in Code 39, left out of the "
            "bars: a b (KELDO_CODE39=full-ascii carries them)\n"
            "keldo: warning: DATA.CSV: line 1, item 1: \"a*b\": * is Code 39's start/stop "
            "character: the barcode does not scan as one\n");
}

TEST(CsvModeErrorTest, TheHeaderAndTheSettingsEndTheRunWhenTheyNameNothing) {
  struct Bad {
    std::string contents;
    LabelSettings labels;
    int status;
    std::string detail;
  };
  for (const Bad& bad : {
           Bad{"Name,Code\r\n", Csv("Item"), error::kDeviceUnavailable,
               "keldo: DATA.CSV: KELDO_CSV_COLUMN=Item: no column of that name in the header row "
               "(line 1: Name, Code)"},
           Bad{"x1,2\r\n", Csv("1", "", "Qty2"), error::kDeviceUnavailable,
               "keldo: DATA.CSV: KELDO_CSV_COUNT=Qty2: no column of that name in the header row "
               "(line 1: x1, 2)"},
           Bad{"\r\n\r\n", Csv("1", "1"), error::kInputPastEnd,
               "keldo: DATA.CSV: the file ends where its header row should be"},
           Bad{"A\r\n\"B\r\n" + std::string(kStringLimit + 1, 'x'), Csv("1"),
               error::kOutOfStringSpace,
               "keldo: DATA.CSV: line 2, item 2: more than 16 MiB read for one field (empty "
               "lines and NUL bytes counted)"},
           Bad{"A\r\n", Csv("0"), error::kDeviceUnavailable,
               "keldo: KELDO_CSV_COLUMN=0: columns are numbered from 1"},
       }) {
    test::RunHarness harness;
    harness.files.files["DATA.CSV"] = bad.contents;
    harness.labels = bad.labels;
    EXPECT_EQ(harness.Execute("FDATA.CSV"), bad.status);
    // The detail is searched for because the fixed report layout stands before it. The added line
    // end pins where it stops, so a longer detail would not match.
    EXPECT_NE(harness.errors.text.find(bad.detail + "\n"), std::string::npos)
        << harness.errors.text;
  }
}

TEST(CsvModeSwitchTest, TheSwitchesComeFromTheCommandLine) {
  test::RunHarness harness;
  harness.files.files["DATA.CSV"] = "1\r\n";
  harness.labels = Csv("1");
  ASSERT_EQ(harness.Execute("FDATA.CSV H1 R1"), 0);
  // H1 leaves one bar line in place of three, which is why Rows cannot build this expectation. The
  // field of 13 columns is 11 and 2 for the single byte.
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Field(13, "1") + kCrLf + Blanks(6) + Barcode("1") +
                                  Blanks(6) + kCrLf + kCrLf + kCrLf,
                              harness.device.bytes));
}

// With an empty column the other CSV settings are ignored, so the file needs the separator line of
// a plain data file, and the line after it is the only item.
TEST(CsvModeSwitchTest, HeaderOrCountWithoutAColumnIsAWarningAndAPlainDataFile) {
  test::RunHarness harness;
  harness.files.files["DATA.TXT"] = "**********\r\n1\r\n";
  harness.labels = Csv("", "1");
  ASSERT_EQ(harness.Execute("FDATA.TXT"), 0);
  EXPECT_EQ(harness.errors.text,
            "keldo: warning: KELDO_CSV_HEADER and KELDO_CSV_COUNT take effect with "
            "KELDO_CSV_COLUMN only: the data file is read as a data file\n");
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Rows({"1"}), harness.device.bytes));
}

}  // namespace
}  // namespace keldo
