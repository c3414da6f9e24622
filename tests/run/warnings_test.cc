// The warnings where the old design prints quietly, on the real program: for each case its
// standard error exactly (the warnings in the order of the data they name, counted with the
// warnings about the data), its exit status, and its printer bytes, which warnings never change.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/bytes.h"
#include "support/printer_bytes.h"
#include "support/process.h"

namespace keldo {
namespace {

using test::Blanks;
using test::kCrLf;
using test::kSetupEscp;
using test::kSetupPcpr;

// Short names for the two command sets, as the table of cases names them often.
constexpr test::BarCommands kPcpr = test::BarCommands::kPcpr;
constexpr test::BarCommands kEscp = test::BarCommands::kEscp;

// The datum right-aligned in a field of `width` columns.
std::string Field(int width, const std::string& datum) {
  // The cast keeps the subtraction signed. The cases give the width: at N2 and K6 one symbol needs
  // (14 + 32) * 2 * 12 / 160 + 6 = 12.9, so 13 columns, and at K0 6.9, so 7. An empty datum still
  // fills its field with blanks.
  return Blanks(width - static_cast<int>(datum.size())) + datum;
}

// A file-mode bar line: the margin, then each barcode followed by the margin.
std::string Bars(int margin, const std::vector<std::string>& data, int narrow = 2,
                 test::BarCommands set = kPcpr) {
  // The margin stands before the first barcode and again after each one, the last included: two
  // data at K6 make three margins, 18 columns. With K0 the barcodes touch, which is what the quiet
  // zone cases need.
  std::string line = Blanks(margin);
  for (const std::string& datum : data) line += test::Barcode(datum, narrow, set) + Blanks(margin);
  return line;
}

// A file-mode row: its text line, `height` bar lines, two empty lines.
std::string Row(const std::string& text, const std::string& bars, int height) {
  std::string row = text + kCrLf;
  // With a height of 0 no bar line is added, and the row is its text line and two empty lines; the
  // cases with H0 or H-1 pass empty bars for that reason.
  for (int i = 0; i < height; ++i) row += bars + kCrLf;
  return row + kCrLf + kCrLf;
}

// The single barcode: its text line, `height` bar lines, one more line end.
std::string Single(const std::string& text, const std::string& bars, int height) {
  // Unlike Row(), this ends with one extra line end instead of two, and the caller puts the left
  // margin into bars itself, with none on the right.
  std::string printed = text + kCrLf;
  for (int i = 0; i < height; ++i) printed += bars + kCrLf;
  return printed + kCrLf;
}

// Standard error is compared exactly, so the prefix and the line end belong to each expected
// warning. The message of the run that ends with status 62 is an error and is written out without
// this helper.
std::string Warning(const std::string& text) { return "keldo: warning: " + text + "\n"; }

std::string StartStop(const std::string& where, const std::string& datum) {
  return Warning(where + "\"" + datum +
                 "\": * is Code 39's start/stop character: the barcode does not scan as one");
}

// The row is fixed at 1 because in each case that uses this, the first row already holds two
// barcodes. The margin is the K that the warning proposes: 2 for PC-PR graphics and 1 for ESC/P,
// where it follows the graphics in use even if the set-up was sent for PC-PR.
std::string QuietZone(const std::string& file, int margin) {
  return Warning(file +
                 ": row 1: the barcodes are closer together than Code 39's quiet zone (ten "
                 "narrow elements): a scanner may not read them; K" +
                 std::to_string(margin) + " leaves one");
}

// The switches are named as given, H before N, in a single warning: "H-1 N0" when both leave
// nothing to scan.
std::string NothingScannable(const std::string& switches) {
  return Warning(switches +
                 ": the bars print nothing a scanner can read (H and N must be 1 or more)");
}

// An empty place selects the wording for the single barcode. In file mode only the first empty
// item is named, and later ones go into the count at the end of the run.
std::string NoData(const std::string& where) {
  return Warning(where.empty() ? "the barcode has no data (the datum is empty)"
                               : where +
                                     "the item is empty: its barcode has no data (once a "
                                     "run; the others are counted)");
}

std::string Lines(const std::string& head, const std::vector<std::string>& lines) {
  std::string file = head;
  // Each line gets its CR LF here, but head is copied as it is and so must bring its own line end.
  // An empty string becomes an empty line, which is how the cases write an empty item.
  for (const std::string& line : lines) file += line + "\r\n";
  return file;
}

const std::string kSeparator = "**********\r\n";

// One run of the program: what it is given, then everything it must leave behind. Adding a case
// needs only a new entry in the table below.
struct WarningCase {
  // Also the last part of the test's name, so it must be unique in the table and hold only
  // characters GoogleTest accepts there: letters, digits and underscores.
  const char* name;
  std::vector<std::string> args;
  // Added after the cleared variables, so a case lists only what it sets.
  std::vector<std::string> env;
  // Name and contents of each file, written into the run's directory; the switch F then names it
  // without a path.
  std::vector<std::pair<std::string, std::string>> files;
  // A warning leaves this at 0; only the file that ends before its separator gives another status,
  // 62.
  int status;
  std::string err;      // standard error, exactly
  // A run that fails can still have printed: with status 62 the set-up bytes are already in the
  // file.
  std::string printed;  // keldo.prn, exactly
};

// GoogleTest finds this by argument type and uses it to show the parameter; otherwise it would
// dump the bytes of the struct.
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class WarningsTest : public ::testing::TestWithParam<WarningCase> {};

TEST_P(WarningsTest, WarnsAndPrintsTheSameBytes) {
  const WarningCase& c = GetParam();
  test::TempDir dir;
  // The data files have to be in place before the program starts, as it reads them from its
  // working directory.
  for (const auto& [name, bytes] : c.files) test::WriteFile(dir / name, bytes);
  // Cleared so that settings from the tester's own environment do not alter the bytes or add
  // warnings. With KELDO_PRN empty the output goes to keldo.prn, which is read back below.
  std::vector<std::string> env = {
      "KELDO_PRN=",           "KELDO_PORT=",   "KELDO_CONSOLE_ENCODING=",
      "KELDO_DATA_ENCODING=", "KELDO_ESCP=",   "KELDO_CARRIAGE=",
      "KELDO_CHECK=",         "KELDO_CODE39=", "LC_ALL=C.UTF-8"};
  // Appended, so that a case's KELDO_CARRIAGE=8 comes after the empty entry of the same name.
  env.insert(env.end(), c.env.begin(), c.env.end());
  const auto result = test::RunProcess(KELDO_BINARY, c.args, env, dir.path());
  // Standard error is shown with a wrong status, since it usually tells why the run ended.
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.err, c.err);
  // Checked for each case, warned about or not, so a warning that disturbed the output would fail
  // here.
  EXPECT_TRUE(test::SameBytes(c.printed, test::ReadFile(dir / "keldo.prn")));
}

// A1 to A15, one a line, as `seq -f 'A%g' 1 15` writes them.
std::string Numbered(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "A" + std::to_string(i) + "\n";
  return lines;
}

// 25 data that are the start/stop character alone, printed without bars: rows of four.
std::string StarRows() {
  std::string rows;
  // Six rows of four make 24 data, and the last row holds the 25th alone. H0 leaves out the bar
  // lines, hence the height of 0.
  for (int row = 0; row < 6; ++row)
    rows += Row(Field(13, "*") + Field(13, "*") + Field(13, "*") + Field(13, "*"), "", 0);
  return rows + Row(Field(13, "*"), "", 0);
}

std::string StarWarnings(int shown, int more) {
  // This warning about the settings uses up one of the twenty lines that are shown. That leaves 19
  // for the items, and of 25 items 6 are only counted: StarWarnings(19, 6).
  std::string err = NothingScannable("H0");
  for (int item = 1; item <= shown; ++item) {
    err += StartStop(
        "stars.txt: line " + std::to_string(item + 1) + ", item " + std::to_string(item) + ": ",
        "*");
  }
  return err + Warning(std::to_string(more) + " more warnings about the data (not shown)");
}

// Fifteen digits: 17 symbols of 32 dots at N2, 3.4 inches of PC-PR graphics.
const std::string kLong = "123412341234123";

// The inches in the carriage cases follow from 160 dots and 12 columns an inch. The long datum has
// 17 symbols of 32 dots, 544 dots or 3.4 inches. Alone in a row it has two margins of 6 columns,
// one inch, which gives 4.40; two in a row have three margins, 1.5 inches, which gives 6.8 + 1.5 =
// 8.30. The single barcode has only its left margin: 12 symbols are 2.4 inches, with 0.5 more
// 2.90.
INSTANTIATE_TEST_SUITE_P(
    Cases, WarningsTest,
    ::testing::Values(
        WarningCase{"ElevenItemsWithoutASeparator",
                    {"Flist.txt"},
                    {},
                    {{"list.txt", Numbered(15)}},
                    0,
                    Warning("list.txt: the first 11 lines were read as parameter lines: none of "
                            "them is the separator (ten asterisks), so the data begin at line 12"),
                    kSetupPcpr + Row(Field(17, "A12") + Field(17, "A13") + Field(17, "A14") +
                                         Field(17, "A15"),
                                     Bars(6, {"A12", "A13", "A14", "A15"}), 3)},
        WarningCase{"AFileThatEndsBeforeItsSeparator",
                    {"Fshort.txt"},
                    {},
                    {{"short.txt", "H2\r\nK3\r\n"}},
                    62,
                    "\nファイルの終わりに達しました(ERR=62)\nmodule=SETTINGS at address 0002:0230\n"
                    "keldo: short.txt: line 3: the file ends before its separator line (ten "
                    "asterisks)\n",
                    kSetupPcpr},
        WarningCase{"EscpInTheFileAfterAPcprSetUp",
                    {"Fe.txt", "H1"},
                    {},
                    {{"e.txt", "E1\r\n" + kSeparator + "1\r\n"}},
                    0,
                    Warning("e.txt: E1 selects ESC/P graphics, but the set-up was sent for PC-PR "
                            "before the file was read: put E1 on the command line"),
                    kSetupPcpr + Row(Field(13, "1"), Bars(6, {"1"}, 2, kEscp), 1)},
        WarningCase{"PcprInTheFileAfterAnEscpSetUp",
                    {"Fe.txt", "E1", "H1"},
                    {},
                    {{"e.txt", "e0\r\n" + kSeparator + "1\r\n"}},
                    0,
                    Warning("e.txt: E0 selects PC-PR graphics, but the set-up was sent for ESC/P "
                            "before the file was read: put E0 on the command line"),
                    kSetupEscp + Row(Field(13, "1"), Bars(6, {"1"}), 1)},
        WarningCase{"AnotherEscpTypeIsTheSameCommandSet",
                    {"Fe.txt", "E1", "H1"},
                    {},
                    {{"e.txt", "E2\r\n" + kSeparator + "1\r\n"}},
                    0,
                    "",
                    kSetupEscp + Row(Field(13, "1"), Bars(6, {"1"}, 2, kEscp), 1)},
        WarningCase{"TheStartStopCharacterInTheSwitch",
                    {"D1*2", "H1"},
                    {},
                    {},
                    0,
                    StartStop("", "1*2"),
                    kSetupPcpr + Single(Field(17, "1*2"), Blanks(6) + test::Barcode("1*2"), 1)},
        WarningCase{
            "EachDatumWithTheStartStopCharacter",
            {"Fs.txt", "H1"},
            {},
            {{"s.txt", kSeparator + "*\r\n1\r\n2*\r\n"}},
            0,
            StartStop("s.txt: line 2, item 1: ", "*") + StartStop("s.txt: line 4, item 3: ", "2*"),
            kSetupPcpr + Row(Field(13, "*") + Field(13, "1") + Field(15, "2*"),
                             Bars(6, {"*", "1", "2*"}), 1)},
        // In full ASCII the asterisk is the pair /J, which scans: no warning.
        WarningCase{"TheStartStopCharacterIsAPairInFullAscii",
                    {"D1*2", "H1"},
                    {"KELDO_CODE39=full-ascii"},
                    {},
                    0,
                    "",
                    kSetupPcpr + Single(Field(19, "1*2"), Blanks(6) + test::Barcode("1/J2"), 1)},
        WarningCase{"TheSingleBarcodeWithoutData",
                    {"D", "H1"},
                    {},
                    {},
                    0,
                    NoData(""),
                    kSetupPcpr + Single(Field(11, ""), Blanks(6) + test::Barcode(""), 1)},
        // The first empty item is named; the others are counted with the warnings about the
        // data.
        WarningCase{"EmptyItemsOnceARun",
                    {"Fe.txt", "H1", "R2"},
                    {},
                    {{"e.txt", Lines(kSeparator, {"1", "", "2", ""})}},
                    0,
                    NoData("e.txt: line 3, item 2: ") +
                        Warning("1 more warnings about the data (not shown)"),
                    kSetupPcpr + Row(Field(13, "1") + Field(11, ""), Bars(6, {"1", ""}), 1) +
                        Row(Field(13, "2") + Field(11, ""), Bars(6, {"2", ""}), 1)},
        // Five barcodes, two a row: one warning for the run.
        WarningCase{"BarcodesSideBySideWithoutAQuietZone",
                    {"Fq.txt", "K0", "H1", "R2"},
                    {},
                    {{"q.txt", Lines(kSeparator, {"1", "2", "3", "4", "5"})}},
                    0,
                    QuietZone("q.txt", 2),
                    kSetupPcpr + Row(Field(7, "1") + Field(7, "2"), Bars(0, {"1", "2"}), 1) +
                        Row(Field(7, "3") + Field(7, "4"), Bars(0, {"3", "4"}), 1) +
                        Row(Field(7, "5"), Bars(0, {"5"}), 1)},
        // ESC/P dots are narrower: 15 a text cell, so one cell gives the 20 dots of N2.
        WarningCase{
            "EscpBarcodesWithoutAQuietZone",
            {"Fq.txt", "K0", "H1", "E1"},
            {},
            {{"q.txt", Lines(kSeparator, {"1", "2"})}},
            0,
            QuietZone("q.txt", 1),
            kSetupEscp + Row(Field(7, "1") + Field(7, "2"), Bars(0, {"1", "2"}, 2, kEscp), 1)},
        WarningCase{"OneBarcodeARowNeedsNoQuietZoneBetween",
                    {"Fq.txt", "K0", "H1", "R1"},
                    {},
                    {{"q.txt", Lines(kSeparator, {"1", "2"})}},
                    0,
                    "",
                    kSetupPcpr + Row(Field(7, "1"), Bars(0, {"1"}), 1) +
                        Row(Field(7, "2"), Bars(0, {"2"}), 1)},
        // The first row fits; the second, of symbols already drawn, does not; the third does
        // not either, but the warning is once a run.
        WarningCase{"ARowWiderThanTheCarriage",
                    {"Fw.txt", "H1", "R2"},
                    {"KELDO_CARRIAGE=8"},
                    {{"w.txt", Lines(kSeparator, {"12", "34", kLong, kLong, kLong, kLong})}},
                    0,
                    Warning("w.txt: row 2: the row is 8.30 inches wide, wider than the carriage "
                            "(8 inches, KELDO_CARRIAGE): R1 fits"),
                    kSetupPcpr + Row(Field(15, "12") + Field(15, "34"), Bars(6, {"12", "34"}), 1) +
                        Row(Field(42, kLong) + Field(42, kLong), Bars(6, {kLong, kLong}), 1) +
                        Row(Field(42, kLong) + Field(42, kLong), Bars(6, {kLong, kLong}), 1)},
        WarningCase{"ACarriageTooNarrowForOneBarcode",
                    {"Fw.txt", "H1"},
                    {"KELDO_CARRIAGE=3"},
                    {{"w.txt", Lines(kSeparator, {kLong})}},
                    0,
                    Warning("w.txt: row 1: the row is 4.40 inches wide, wider than the carriage "
                            "(3 inches, KELDO_CARRIAGE): even one barcode a row is wider"),
                    kSetupPcpr + Row(Field(42, kLong), Bars(6, {kLong}), 1)},
        WarningCase{"TheSingleBarcodeWiderThanTheCarriage",
                    {"D1234567890", "H1"},
                    {"KELDO_CARRIAGE=2.5"},
                    {},
                    0,
                    Warning("the barcode is 2.90 inches wide, wider than the carriage (2.5 "
                            "inches, KELDO_CARRIAGE)"),
                    kSetupPcpr + Single(Field(32, "1234567890"),
                                        Blanks(6) + test::Barcode("1234567890"), 1)},
        WarningCase{"ACarriageThatIsNoPositiveNumber",
                    {"D1", "H1"},
                    {"KELDO_CARRIAGE=-8"},
                    {},
                    0,
                    Warning("KELDO_CARRIAGE=-8: not a positive number of inches, the carriage is "
                            "13.6 inches"),
                    kSetupPcpr + Single(Field(13, "1"), Blanks(6) + test::Barcode("1"), 1)},
        WarningCase{"NoBarLines",
                    {"D1", "H0"},
                    {},
                    {},
                    0,
                    NothingScannable("H0"),
                    kSetupPcpr + Single(Field(13, "1"), "", 0)},
        WarningCase{"BarsOfNoWidth",
                    {"D1", "N0", "H1"},
                    {},
                    {},
                    0,
                    NothingScannable("N0"),
                    kSetupPcpr + Single(Field(8, "1"), Blanks(6) + test::Barcode("1", 0), 1)},
        // N0 makes the computed row count negative: a barcode a row, and still one warning.
        WarningCase{"BothOnceInAFile",
                    {"Fn.txt", "H-1", "N0"},
                    {},
                    {{"n.txt", Lines(kSeparator, {"1", "2", "3"})}},
                    0,
                    NothingScannable("H-1 N0"),
                    kSetupPcpr + Row(Field(8, "1"), "", 0) + Row(Field(8, "2"), "", 0) +
                        Row(Field(8, "3"), "", 0)},
        // The file's, the settings', the items', then their row's.
        WarningCase{"InTheOrderOfTheData",
                    {"Fo.txt", "K0", "H0"},
                    {},
                    {{"o.txt", "E1\r\n" + kSeparator + "1\r\n2*\r\n"}},
                    0,
                    Warning("o.txt: E1 selects ESC/P graphics, but the set-up was sent for PC-PR "
                            "before the file was read: put E1 on the command line") +
                        NothingScannable("H0") + StartStop("o.txt: line 4, item 2: ", "2*") +
                        QuietZone("o.txt", 1),
                    kSetupPcpr + Row(Field(7, "1") + Field(9, "2*"), "", 0)},
        WarningCase{"CountedWithTheWarningsAboutTheData",
                    {"Fstars.txt", "H0"},
                    {},
                    {{"stars.txt", Lines(kSeparator, std::vector<std::string>(25, "*"))}},
                    0,
                    StarWarnings(19, 6),
                    kSetupPcpr + StarRows()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keldo
