/*
 * Runs the program's file mode on contents held in memory and compares what reaches the printer,
 * byte for byte, with an expected stream. The contents and a command tail go into a harness, whose
 * device bytes, console lines, error text and timeline are read after the run. Expected streams
 * are the printer set-up followed by rows put together from Field, RowBars and Row. In the
 * contents, parameter lines come first, a line of asterisks separates them, and the items follow.
 * A run's status is 0 or the number of the error that ended it.
 */
#include "run/file_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "support/bytes.h"
#include "support/fixtures.h"
#include "support/printer_bytes.h"
#include "support/run_harness.h"

namespace keldo {
namespace {

using test::Barcode;
using test::Blanks;
using test::kCrLf;
using test::kSetupEscp;
using test::kSetupPcpr;

// The datum right-aligned in a field of `width` columns.
std::string Field(int width, const std::string& datum) {
  // The clamp leaves a datum wider than its field whole, and the cast keeps the subtraction signed
  // so that it can be clamped.
  return Blanks(std::max(0, width - static_cast<int>(datum.size()))) + datum;
}

// A row's bar line: the margin, then each barcode followed by the margin.
std::string RowBars(const std::vector<std::string>& data, int margin = 6, int narrow = 2,
                    bool escp = false) {
  // A row of n barcodes has n + 1 margins, the last one at the end of the line. The defaults are
  // the values in force when neither the file nor the tail sets K, N or E.
  std::string line = Blanks(margin);
  for (const std::string& datum : data)
    line += Barcode(datum, narrow, escp ? test::BarCommands::kEscp : test::BarCommands::kPcpr) +
            Blanks(margin);
  return line;
}

// One row on paper: its text line (empty when showDigits is not 1), the bar lines, two empty lines.
std::string Row(const std::string& text, const std::string& bars, int height = 3) {
  // The text line keeps its CR LF even when it is empty, so a row takes height + 3 lines.
  std::string row = text + kCrLf;
  for (int i = 0; i < height; ++i) row += bars + kCrLf;
  return row + kCrLf + kCrLf;
}

// GoogleTest constructs the fixture anew for each test, so every test starts with an unused
// harness. A test that compares two runs creates a second harness for the other one, because each
// expected stream starts with its own set-up.
class FileModeTest : public ::testing::Test {
 protected:
  int Run(const std::string& contents, const std::string& tail = "FDATA.TXT") {
    harness_.files.files["DATA.TXT"] = contents;
    return harness_.Execute(tail);
  }
  // Counts the progress message, shown once for each text or bar line printed but not for the
  // empty lines after a row.
  std::size_t PrintingMessages() const {
    return static_cast<std::size_t>(std::count(harness_.console.lines.begin(),
                                               harness_.console.lines.end(), "１行印字中です。"));
  }

  test::RunHarness harness_;
};

TEST_F(FileModeTest, SevenItemsMakeARowOfFourAndARowOfThree) {
  ASSERT_EQ(Run("**********\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n"), 0);
  const std::string first = Field(13, "1") + Field(13, "2") + Field(13, "3") + Field(13, "4");
  const std::string second = Field(13, "5") + Field(13, "6") + Field(13, "7");
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Row(first, RowBars({"1", "2", "3", "4"})) +
                                  Row(second, RowBars({"5", "6", "7"})),
                              harness_.device.bytes));
  // Two rows of one text line and three bar lines give 2 * 4 = 8 progress messages between the
  // set-up messages and the closing one.
  EXPECT_EQ(
      harness_.console.lines,
      (std::vector<std::string>{"プリンタの初期設定をします。", "プリンタの初期設定をしました。",
                                "１行印字中です。", "１行印字中です。", "１行印字中です。",
                                "１行印字中です。", "１行印字中です。", "１行印字中です。",
                                "１行印字中です。", "１行印字中です。", "印字を終了しました。"}));
}

TEST_F(FileModeTest, AByteLeftOutIsWarnedAboutAfterItsNeighboursSymbolsAreKept) {
  // "12" keeps the symbols of 1 and 2; "1x2" then meets x, which Code 39 cannot carry.
  ASSERT_EQ(Run("**********\r\n12\r\n1x2\r\n21\r\n"), 0);
  EXPECT_EQ(harness_.errors.text,
            "keldo: warning: DATA.TXT: line 3, item 2: \"1x2\": not in Code 39, left out of the "
            "bars: x (KELDO_CODE39=full-ascii carries them)\n");
  // The byte left out of the bars still stands in the text and still counts for the width: three
  // bytes give 11 + 2 * 3 = 17 columns.
  const std::string text = Field(15, "12") + Field(17, "1x2") + Field(15, "21");
  EXPECT_TRUE(
      test::SameBytes(kSetupPcpr + Row(text, RowBars({"12", "1x2", "21"})), harness_.device.bytes));
}

TEST_F(FileModeTest, EachDatumHasItsOwnFieldWidth) {
  ASSERT_EQ(Run("H1\r\n**********\r\n1\r\n1234567890\r\n"), 0);
  // The first field is 12 + 1 = 13 columns and the second 22 + 10 = 32, so a long neighbour does
  // not widen a short datum's field.
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Row(Blanks(12) + "1" + Blanks(22) + "1234567890",
                                               RowBars({"1", "1234567890"}), 1),
                              harness_.device.bytes));
}

// An empty line between items is an item of its own: it takes a place in the row, with 11 blank
// columns in the text and a barcode without data.
TEST_F(FileModeTest, AnEmptyDatumHasABlankFieldAndStartAndStopOnly) {
  ASSERT_EQ(Run(test::Fixture("data_files/empty_lines.txt")), 0);
  EXPECT_TRUE(test::SameBytes(
      kSetupPcpr + Row(Field(13, "1") + Blanks(11) + Field(13, "2"), RowBars({"1", "", "2"}), 1),
      harness_.device.bytes));
}

TEST_F(FileModeTest, ShowDigitsNotOneLeavesAnEmptyLineWithoutAMessage) {
  ASSERT_EQ(Run("S0\r\n**********\r\n1\r\n"), 0);
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Row("", RowBars({"1"})), harness_.device.bytes));
  // Only the three bar lines are announced; the empty line in place of the text is not.
  EXPECT_EQ(PrintingMessages(), 3u);
}

// Five items at four a row must still give a second row that starts with the fifth, which shows
// that the position in the data moves on although no bar line is printed.
TEST_F(FileModeTest, NoBarLinesStillUseUpTheItems) {
  ASSERT_EQ(Run("H0\r\n**********\r\n1\r\n2\r\n3\r\n4\r\n5\r\n"), 0);
  const std::string first = Field(13, "1") + Field(13, "2") + Field(13, "3") + Field(13, "4");
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Row(first, "", 0) + Row(Field(13, "5"), "", 0),
                              harness_.device.bytes));
}

TEST_F(FileModeTest, ElevenParameterLinesPrintTheSeparatorAsTheFirstDatum) {
  // H2 K1 N2 R2 S1 in the end; "***********" has a field of 29 columns, "7" one of 8.
  ASSERT_EQ(Run(test::Fixture("data_files/eleven_parameters.txt")), 0);
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Row(Field(29, "***********") + Field(8, "7"),
                                               RowBars({"***********", "7"}, /*margin=*/1), 2),
                              harness_.device.bytes));
}

TEST_F(FileModeTest, UnixLineEndsAndACtrlZPrintAsCrLf) {
  ASSERT_EQ(Run(test::Fixture("data_files/crlf.txt")), 0);
  // The output for the CR LF file serves as the reference for the other two. It is itself checked
  // at the end, since three runs that agree could all be wrong.
  const std::string expected = harness_.device.bytes;
  for (const char* file : {"data_files/lf.txt", "data_files/ctrl_z.txt"}) {
    test::RunHarness other;
    other.files.files["DATA.TXT"] = test::Fixture(file);
    ASSERT_EQ(other.Execute("FDATA.TXT"), 0) << file;
    EXPECT_TRUE(test::SameBytes(expected, other.device.bytes)) << file;
  }
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Row(Field(11, "A1") + Field(11, "B2") + Field(11, "C3"),
                                               RowBars({"A1", "B2", "C3"}, /*margin=*/2), 4),
                              expected));
}

// Unlike an empty line between items, the blanks at the end add no item: the row holds two
// barcodes and is still printed.
TEST_F(FileModeTest, ALastLineOfBlanksEndsTheFileAndKeepsTheRow) {
  ASSERT_EQ(Run(test::Fixture("data_files/blank_tail.txt")), 0);
  EXPECT_TRUE(
      test::SameBytes(kSetupPcpr + Row(Field(13, "1") + Field(13, "2"), RowBars({"1", "2"})),
                      harness_.device.bytes));
}

// The set-up is sent before the file is opened, so a type given in the file comes too late for it
// and affects the bars alone. The first run has PC-PR set-up with ESC/P bars; the second, with E1
// on the command line and E0 in the file, has the reverse.
TEST_F(FileModeTest, APrinterTypeInTheFileChangesTheGraphicsOnly) {
  ASSERT_EQ(Run("e1\r\nS0\r\nH1\r\n**********\r\n1\r\n"), 0);
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Row("", RowBars({"1"}, 6, 2, /*escp=*/true), 1),
                              harness_.device.bytes));
  test::RunHarness escp;
  escp.files.files["DATA.TXT"] = "E0\r\nS0\r\nH1\r\n**********\r\n1\r\n";
  ASSERT_EQ(escp.Execute("FDATA.TXT E1"), 0);
  EXPECT_TRUE(test::SameBytes(kSetupEscp + Row("", RowBars({"1"}), 1), escp.device.bytes));
}

TEST_F(FileModeTest, ADataSwitchIsNotPrintedAndTheClosingMessageFollowsTheRows) {
  ASSERT_EQ(Run("S0\r\nH0\r\n**********\r\n1\r\n", "D9 FDATA.TXT"), 0);
  // With neither text nor bars, the row shrinks to three line ends: the empty text line and the
  // two after the row. The 9 of the D switch appears nowhere.
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + kCrLf + kCrLf + kCrLf, harness_.device.bytes));
  EXPECT_EQ(harness_.console.lines.back(), "印字を終了しました。");
}

TEST_F(FileModeTest, TheFileIsOpenedAfterThePrinterSetUp) {
  ASSERT_EQ(Run("**********\r\n"), 0);
  const auto& timeline = harness_.timeline;
  const auto set_up =
      std::find(timeline.begin(), timeline.end(), "console: プリンタの初期設定をしました。");
  const auto opened = std::find(timeline.begin(), timeline.end(), "open file DATA.TXT");
  ASSERT_NE(opened, timeline.end());
  // A missing set-up message needs no check of its own: its iterator would be the end of the
  // timeline, which is not before a found entry.
  EXPECT_LT(set_up, opened);
  EXPECT_TRUE(test::SameBytes(kSetupPcpr, harness_.device.bytes));  // no data: no row at all
}

// The number of barcodes in each row, with S0 H1 so that a row is CR LF, one bar line, CR LF CR LF.
struct CountCase {
  const char* parameters;  // parameter lines of the file
  const char* tail;
  int items;
  // The sizes must add up to items, since the test numbers the data straight through the rows.
  std::vector<int> rows;
  // The narrow width and the margin repeat what the parameters or the tail set; the test does not
  // derive them, so a case that changes N or K must change these too.
  int narrowDots;
  int marginColumns;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.parameters << " / " << c.tail; }

class RowSizeTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(RowSizeTest, PutsTheCountedItemsInEachRow) {
  const CountCase& c = GetParam();
  std::string contents = std::string(c.parameters) + "S0\r\nH1\r\n**********\r\n";
  // The remainder keeps every datum at one digit, so all barcodes in a case are equally wide. The
  // tenth item is "0".
  for (int i = 1; i <= c.items; ++i) contents += std::to_string(i % 10) + "\r\n";
  test::RunHarness harness;
  harness.files.files["DATA.TXT"] = contents;
  ASSERT_EQ(harness.Execute(c.tail), 0);

  std::string expected = kSetupPcpr;
  // Runs on across the rows: after a first row of four, the second starts with "5".
  int next = 1;
  for (int size : c.rows) {
    std::vector<std::string> data;
    for (int i = 0; i < size; ++i) data.push_back(std::to_string(next++ % 10));
    expected += Row("", RowBars(data, c.marginColumns, c.narrowDots), 1);
  }
  EXPECT_TRUE(test::SameBytes(expected, harness.device.bytes));
}

// The first cases show the default of four in a row, then R in the file, R on the command line,
// and counts computed from N and K, such as ten at N1.
INSTANTIATE_TEST_SUITE_P(
    Counts, RowSizeTest,
    ::testing::Values(CountCase{"", "FDATA.TXT", 7, {4, 3}, 2, 6},
                      CountCase{"R3\r\n", "FDATA.TXT", 7, {3, 3, 1}, 2, 6},
                      CountCase{"", "FDATA.TXT R3", 4, {3, 1}, 2, 6},
                      CountCase{"N1\r\n", "FDATA.TXT", 12, {10, 2}, 1, 6},
                      CountCase{"", "FDATA.TXT N3 K0", 6, {4, 2}, 3, 0},
                      // counts below 1 take one item per row: given, computed 0, computed -8
                      CountCase{"R-1\r\n", "FDATA.TXT", 2, {1, 1}, 2, 6},
                      CountCase{"N9\r\n", "FDATA.TXT", 2, {1, 1}, 9, 6},
                      CountCase{"N0\r\nK0\r\n", "FDATA.TXT", 2, {1, 1}, 0, 0}));

// A run that ends with an error: its number, its message, and what reached the printer.
struct ErrorCase {
  const char* what;
  std::string contents;
  int number;
  std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class FileModeErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The status is the error's number and the printer holds the set-up alone. In the string limit
// case the item "1" was already read when the next one failed, and it is not printed either: a row
// is sent only once its items have been read.
TEST_P(FileModeErrorTest, EndsTheRunBeforeTheRowIsPrinted) {
  test::RunHarness harness;
  harness.files.files["DATA.TXT"] = GetParam().contents;
  EXPECT_EQ(harness.Execute("FDATA.TXT"), GetParam().number);
  EXPECT_NE(harness.errors.text.find(GetParam().message), std::string::npos) << harness.errors.text;
  EXPECT_TRUE(test::SameBytes(kSetupPcpr, harness.device.bytes));
  // The closing message belongs to runs that finish, so it must not be the last console line here.
  EXPECT_NE(harness.console.lines.back(), "印字を終了しました。");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FileModeErrorTest,
    ::testing::Values(ErrorCase{"N1 K0 cannot count a row", "N1\r\nK0\r\n**********\r\n1\r\n", 11,
                                "0 で除算しました(ERR=11)"},
                      ErrorCase{"a negative margin", "K-1\r\n**********\r\n1\r\n", 5,
                                "引数が許される範囲ではありません(ERR=5)"},
                      ErrorCase{"a negative margin comes before the row count",
                                "N2\r\nK-8\r\n**********\r\n1\r\n", 5,
                                "引数が許される範囲ではありません(ERR=5)"},
                      ErrorCase{"a header without separator", "H1\r\nK1\r\n", 62,
                                "ファイルの終わりに達しました(ERR=62)"},
                      ErrorCase{"an item over the string limit",
                                "**********\r\n1\r\n" + std::string(kStringLimit + 1, '1'), 14,
                                "文字領域が足りません(ERR=14)"}));

// The same parameters that end the run with error 11 or 5 when an item follows do no harm here:
// they are evaluated only once there is data to print. The second file ends in blanks without a
// line end, which do not count as an item.
TEST(FileModeNoDataTest, NeitherTheRowCountNorTheMarginFailsWithoutData) {
  for (const char* contents : {"N1\r\nK0\r\n**********\r\n", "K-1\r\n**********\r\n  "}) {
    test::RunHarness harness;
    harness.files.files["DATA.TXT"] = contents;
    EXPECT_EQ(harness.Execute("FDATA.TXT"), 0) << contents;
    EXPECT_TRUE(test::SameBytes(kSetupPcpr, harness.device.bytes));
  }
}

TEST(FileModeOpenTest, AFileThatCannotBeOpenedEndsTheRunWithItsError) {
  test::RunHarness harness;
  EXPECT_EQ(harness.Execute("FNOSUCH.TXT"), 53);
  EXPECT_NE(harness.errors.text.find("ファイルが見つかりません(ERR=53)"), std::string::npos);
  // Exactly one file was tried, under the name without its switch letter.
  EXPECT_EQ(harness.files.opened, std::vector<std::string>{"NOSUCH.TXT"});
  // The set-up is already on the printer when opening fails, so it stays in the output.
  EXPECT_TRUE(test::SameBytes(kSetupPcpr, harness.device.bytes));
}

}  // namespace
}  // namespace keldo
