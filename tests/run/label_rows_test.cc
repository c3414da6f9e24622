// File mode's rows on a label pitch and inside a form: the bytes that move the paper between
// rows, in both command sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/printer_bytes.h"
#include "support/run_harness.h"

namespace keldo {
namespace {

using test::Barcode;
using test::Blanks;
using test::kCrLf;

// Empty lines that feed the paper on.
std::string EmptyLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += kCrLf;
  return lines;
}

// ESC/P's fine feed of n/180 inch.
std::string EscJ(int n) { return std::string("\x1BJ") + static_cast<char>(n); }

// A row of one barcode of a one-character datum at the initial settings: its text line, three bar
// lines and two empty lines, six lines in all.
std::string Row(const std::string& datum, bool escp) {
  const std::string bars =
      Blanks(6) + Barcode(datum, 2, escp ? test::BarCommands::kEscp : test::BarCommands::kPcpr) +
      Blanks(6);
  return Blanks(12) + datum + kCrLf + bars + kCrLf + bars + kCrLf + bars + kCrLf + kCrLf + kCrLf;
}

struct Case {
  const char* what;
  std::string pitch;
  std::string page_length;
  std::string escp;  // after the set-up
  std::string pcpr;
  std::string warnings;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Each case prints the data 1, 2 and 3, one barcode a row.
const Case kCases[] = {
    {"a pitch of whole lines", "1", "",
     Row("1", true) + EmptyLines(2) + Row("2", true) + EmptyLines(2) + Row("3", true) +
         EmptyLines(2),
     Row("1", false) + EmptyLines(2) + Row("2", false) + EmptyLines(2) + Row("3", false) +
         EmptyLines(2),
     ""},
    // 1 7/16 inch is 11.5 lines: 5.5 after a row of six.
    {"a pitch with a fraction of a line", "1-7/16", "",
     Row("1", true) + EmptyLines(5) + EscJ(11) + Row("2", true) + EmptyLines(5) + EscJ(12) +
         Row("3", true) + EmptyLines(5) + EscJ(11),
     Row("1", false) + EmptyLines(6) + Row("2", false) + EmptyLines(5) + Row("3", false) +
         EmptyLines(6),
     ""},
    {"the same pitch as a fraction alone", "23/16", "",
     Row("1", true) + EmptyLines(5) + EscJ(11) + Row("2", true) + EmptyLines(5) + EscJ(12) +
         Row("3", true) + EmptyLines(5) + EscJ(11),
     Row("1", false) + EmptyLines(6) + Row("2", false) + EmptyLines(5) + Row("3", false) +
         EmptyLines(6),
     ""},
    {"a pitch shorter than the row prints the rows as they are", "1/2", "",
     Row("1", true) + Row("2", true) + Row("3", true),
     Row("1", false) + Row("2", false) + Row("3", false),
     "keldo: warning: KELDO_ROW_PITCH=1/2: shorter than a row of 6 lines: the rows follow one "
     "another; 0.75 inches is the shortest pitch that fits\n"},
    {"a pitch that is no length prints the rows as they are", "1.5in", "",
     Row("1", true) + Row("2", true) + Row("3", true),
     Row("1", false) + Row("2", false) + Row("3", false),
     "keldo: warning: KELDO_ROW_PITCH=1.5in: not a length in inches (such as 1.5, 1-7/16 or "
     "23/16): the rows follow one another\n"},
    // 1.6 inch forms are 12.8 lines: two rows a form, the third at the top of the next, and the
    // end at the top of the one after. PC-PR reaches the folds at the nearest line.
    {"a form length", "", "1.6",
     Row("1", true) + Row("2", true) + EscJ(18) + Row("3", true) + EmptyLines(6) + EscJ(18),
     Row("1", false) + Row("2", false) + EmptyLines(1) + Row("3", false) + EmptyLines(7), ""},
    // Two labels of 0.8 inch (6.4 lines) a form of 1.6 inch: 0.4 line, 9/180 inch, after each
    // row; the end feeds a whole label on. PC-PR carries the 0.4 line from row to row.
    {"a form of whole labels", "0.8", "1.6",
     Row("1", true) + EscJ(9) + Row("2", true) + EscJ(9) + Row("3", true) + EscJ(9) +
         EmptyLines(6) + EscJ(9),
     Row("1", false) + Row("2", false) + EmptyLines(1) + Row("3", false) + EmptyLines(7), ""},
    {"a form shorter than a row prints across the folds", "", "0.5",
     Row("1", true) + Row("2", true) + Row("3", true),
     Row("1", false) + Row("2", false) + Row("3", false),
     "keldo: warning: KELDO_PAGE_LENGTH=0.5: shorter than a row of 6 lines (0.75 inches): the "
     "rows take no heed of the folds\n"},
    {"a form shorter than a label prints the labels across the folds", "2", "1.5",
     Row("1", true) + EmptyLines(10) + Row("2", true) + EmptyLines(10) + Row("3", true) +
         EmptyLines(10),
     Row("1", false) + EmptyLines(10) + Row("2", false) + EmptyLines(10) + Row("3", false) +
         EmptyLines(10),
     "keldo: warning: KELDO_PAGE_LENGTH=1.5: shorter than a label (KELDO_ROW_PITCH): the rows "
     "take no heed of the folds\n"},
};

class LabelRowsTest : public ::testing::TestWithParam<Case> {};

TEST_P(LabelRowsTest, MovesThePaperToEachRowsPlace) {
  const Case& c = GetParam();
  for (const bool escp : {true, false}) {
    test::RunHarness harness;
    harness.files.files["DATA.TXT"] = "**********\r\n1\r\n2\r\n3\r\n";
    harness.labels.row_pitch = c.pitch;
    harness.labels.page_length = c.page_length;
    ASSERT_EQ(harness.Execute(escp ? "FDATA.TXT R1 E1" : "FDATA.TXT R1"), 0);
    EXPECT_TRUE(
        test::SameBytes((escp ? test::kSetupEscp : test::kSetupPcpr) + (escp ? c.escp : c.pcpr),
                        harness.device.bytes))
        << (escp ? "ESC/P" : "PC-PR");
    EXPECT_EQ(harness.errors.text, c.warnings);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, LabelRowsTest, ::testing::ValuesIn(kCases));

TEST(LabelRowsSingleTest, TheSingleBarcodeIsPrintedAsWithout) {
  test::RunHarness plain;
  ASSERT_EQ(plain.Execute("D123 E1"), 0);
  test::RunHarness labels;
  labels.labels.row_pitch = "1-7/16";
  labels.labels.page_length = "11";
  ASSERT_EQ(labels.Execute("D123 E1"), 0);
  EXPECT_TRUE(test::SameBytes(plain.device.bytes, labels.device.bytes));
}

// The pitch is checked against the row as the data file's header leaves it.
TEST(LabelRowsSingleTest, TheHeadersHeightMakesTheRow) {
  test::RunHarness harness;
  harness.files.files["DATA.TXT"] = "H6\r\n**********\r\n1\r\n";
  harness.labels.row_pitch = "1";
  ASSERT_EQ(harness.Execute("FDATA.TXT"), 0);
  EXPECT_EQ(harness.errors.text,
            "keldo: warning: KELDO_ROW_PITCH=1: shorter than a row of 9 lines: the rows follow "
            "one another; 1.125 inches is the shortest pitch that fits\n");
}

}  // namespace
}  // namespace keldo
