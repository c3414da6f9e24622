// The Linux conventions around the old switches, on the real program: options, error lines that
// name what failed, warnings, the destinations and settings of the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/printer_bytes.h"
#include "support/process.h"

namespace keldo {
namespace {

// Runs the real program once for each row of the tables below and compares what it leaves with
// what the row states: exit status, console output and whether the printer file exists. A Case
// carries both sides, the arguments, environment and input files going in and the results expected
// back. One test body serves every table, in a directory of its own for each run, so no run sees
// another's keldo.prn. The small string functions between the tables build the expected standard
// error, and their line and item numbers must agree with the data files built beside them. The
// help text has a separate test at the end.
struct Case {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> env;
  int status;
  // An empty string matches whatever was printed, so a case that leaves it empty checks nothing
  // here, except when KELDO_PRN=- makes the comparison a whole one.
  std::string out_starts;                                       // standard output begins with this
  std::string err;                                              // standard error, exactly
  // Checked both ways: false demands that the file is absent. It does not follow from the status,
  // since a run that fails after the printer was set up can still leave the file, as the missing
  // data file with status 53 does.
  bool printed;                                                 // keldo.prn was written
  // The default lets a case without input files end at printed. Names are raw bytes relative to
  // the run's directory, so they need not be valid UTF-8.
  std::vector<std::pair<std::string, std::string>> files = {};  // written first
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its messages; without
// it a failing case would be shown as a dump of the object's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ConventionsTest : public ::testing::TestWithParam<Case> {};

// The order matters: the input files must exist before the program starts, and the printer file is
// looked for while dir still exists. The checks are EXPECT, not ASSERT, so one run reports each
// difference it has.
TEST_P(ConventionsTest, StatusOutputAndPrinter) {
  const Case& c = GetParam();
  test::TempDir dir;
  for (const auto& [name, bytes] : c.files) test::WriteFile(dir / name, bytes);
  // The settings start out empty so that what the developer's own shell exports does not decide a
  // result. Both tables of fallbacks and tables of defaults count on this.
  std::vector<std::string> env = {"KELDO_PRN=",           "KELDO_PORT=", "KELDO_CONSOLE_ENCODING=",
                                  "KELDO_DATA_ENCODING=", "KELDO_ESCP=", "LC_ALL=C.UTF-8"};
  // A case's settings are appended, so a name such as KELDO_PRN can stand in the list twice. The
  // cases count on the later entry taking effect; inserting them at the front would turn that
  // round.
  env.insert(env.end(), c.env.begin(), c.env.end());
  // The run's directory is the working directory, which is why a case can write Fdata.txt without
  // a path and why keldo.prn is looked for in dir.
  const auto result = test::RunProcess(KELDO_BINARY, c.args, env, dir.path());
  EXPECT_EQ(result.status, c.status) << result.err;
  // When the output is shorter than out_starts, substr gives all of it and the comparison fails as
  // it should; position 0 is valid even for empty output, so nothing is thrown.
  EXPECT_EQ(result.out.substr(0, c.out_starts.size()), c.out_starts);
  // With the printer on standard output, it holds the printer bytes alone: no message after them.
  if (std::find(c.env.begin(), c.env.end(), "KELDO_PRN=-") != c.env.end()) {
    // For such a case out_starts has to be the complete printer output, and the console's messages
    // belong in err.
    EXPECT_EQ(result.out, c.out_starts);
  }
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(std::filesystem::exists(dir / "keldo.prn"), c.printed);
}

// The first console line of a run that reaches the printer set-up. It is expected on standard
// output, but on standard error when KELDO_PRN=- gives standard output to the printer.
const std::string kSetUp = "プリンタの初期設定をします。\n";
// H0 keeps these runs short; it prints no bars, which keldo warns about first.
const std::string kNoBars =
    "keldo: warning: H0: the bars print nothing a scanner can read (H and N must be 1 or more)\n";
const std::string kUsage = "ＫＥＬＤＯ Ver1.0 では、";

// An option with two dashes decides the run wherever it stands: D1 before --help still prints
// nothing and ends with 0, while an unknown one ends with 2. The lambda at the end of each table
// makes the case name part of the test name, so names must be unique within a table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Options, ConventionsTest,
    ::testing::Values(
        Case{"Help", {"--help"}, {}, 0, kUsage, "", false},
        Case{"HelpAfterASwitch", {"D1", "--help"}, {}, 0, kUsage, "", false},
        Case{"Version", {"H2", "--version"}, {}, 0, "keldo 1.", "", false},
        Case{"BareDoubleDashIsPassedOver", {"--", "D1", "H0"}, {}, 0, kSetUp, kNoBars, true},
        Case{"UnknownOption",
             {"D1", "--hlep"},
             {},
             2,
             "",
             "keldo: unknown option --hlep (see keldo --help)\n",
             false},
        Case{"OptionNamesHaveCase",
             {"--HELP"},
             {},
             2,
             "",
             "keldo: unknown option --HELP (see keldo --help)\n",
             false},
        Case{"FirstOptionDecides",
             {"--bogus", "--help"},
             {},
             2,
             "",
             "keldo: unknown option --bogus (see keldo --help)\n",
             false},
        Case{"OptionBytesShownSafely",
             {"--\x1B[2J\xFF"},
             {},
             2,
             "",
             "keldo: unknown option --\\x1B[2J\\xFF (see keldo --help)\n",
             false},
        // Text that CP932 cannot show (é) is no text for a diagnostic either.
        Case{"OptionBytesOutsideCp932",
             {"--x\xC3\xA9\x9B"},
             {},
             2,
             "",
             "keldo: unknown option --x\\xC3\\xA9\\x9B (see keldo --help)\n",
             false},
        Case{"DashHIsTheSwitchH", {"-h0", "D1"}, {}, 0, kSetUp, kNoBars, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Fits only reports whose module is PLATFORM; those of SETTINGS and PRINTER are written out in
// their cases. The detail is the part after "keldo: ", without its line end.
std::string Report(std::string_view message, std::string_view address, std::string_view detail) {
  return "\n" + std::string(message) + "\nmodule=PLATFORM at address " + std::string(address) +
         "\nkeldo: " + std::string(detail) + "\n";
}

std::string ManyItems(int count) {
  std::string file = "**********\r\n";
  for (int i = 1; i <= count; ++i) file += "x" + std::to_string(i) + "\r\n";
  return file;
}

std::string Warning(int item) {
  return "keldo: warning: many.txt: line " + std::to_string(item + 1) + ", item " +
         std::to_string(item) + ": \"x" + std::to_string(item) +
         "\": not in Code 39, left out of the bars: x (KELDO_CODE39=full-ascii carries them)\n";
}

// The warnings of the items first to last.
std::string Warnings(int first, int last) {
  // Both ends are included, so Warnings(1, 19) is nineteen lines; a first beyond last gives an
  // empty string.
  std::string err;
  for (int i = first; i <= last; ++i) err += Warning(i);
  return err;
}

// Twenty warnings are shown and the rest counted, and kNoBars is one of the twenty. With 25 items,
// kNoBars and items 1 to 19 fill the limit, which leaves 6.
std::string More(int more) {
  return "keldo: warning: " + std::to_string(more) + " more warnings about the data (not shown)\n";
}

INSTANTIATE_TEST_SUITE_P(
    DetailLines, ConventionsTest,
    ::testing::Values(
        Case{"TheDataFileAsWritten",
             {"Fnosuch.txt"},
             {},
             53,
             kSetUp,
             Report("ファイルが見つかりません(ERR=53)", "0005:0531",
                    "nosuch.txt: No such file or directory"),
             true},
        Case{"TheDestination",
             {"D1"},
             {"KELDO_PRN=socket://127.0.0.1:1"},
             24,
             kSetUp,
             Report("デバイスから応答がありません(ERR=24)", "0005:0510",
                    "socket://127.0.0.1:1: Connection refused"),
             false},
        Case{"TheParameterLine",
             {"Fp.txt"},
             {},
             6,
             kSetUp,
             "\n計算結果がオーバーフローしました(ERR=6)\nmodule=SETTINGS at address 0002:0110\n"
             "keldo: p.txt: line 2: switch h40000: number beyond the range -32768 to 32767\n",
             true,
             {{"p.txt", "H2\r\nh40000\r\n**********\r\n"}}},
        Case{"DataCode39CannotCarry",
             {"D\"B,200\"", "H1"},
             {},
             0,
             kSetUp,
             "keldo: warning: \"\"B,200\"\": not in Code 39, left out of the bars: \" , "
             "(KELDO_CODE39=full-ascii carries them)\n",
             true},
        Case{"TwentyWarningsThenACount",
             {"Fmany.txt", "H0"},
             {},
             0,
             kSetUp,
             kNoBars + Warnings(1, 19) + More(6),
             true,
             {{"many.txt", ManyItems(25)}}},
        // N2000: the field of a 20-byte item is wider than 16 bits.
        Case{"TheCountComesBeforeTheReport",
             {"Fmany.txt", "H0", "N2000"},
             {},
             6,
             kSetUp,
             // The first row's text line: a field of 7008 columns at 12 per inch.
             kNoBars + Warnings(1, 1) +
                 "keldo: warning: many.txt: row 1: the row is 584.00 inches wide, wider than the "
                 "carriage (13.6 inches, KELDO_CARRIAGE): even one barcode a row is wider\n" +
                 Warnings(2, 18) + More(3) +
                 "\n計算結果がオーバーフローしました(ERR=6)\nmodule=PRINTER  at address 0004:0410\n"
                 "keldo: many.txt: line 23, item 22: text field width: beyond the range -32768 "
                 "to 32767\n",
             true,
             {{"many.txt", ManyItems(21) + std::string(20, 'X') + "\r\n"}}},
        Case{"AnEscpSetUpThatDoesNotExist",
             {"D1"},
             {"KELDO_ESCP=kanji"},
             68,
             kSetUp,
             "\nデバイスが準備されていません(ERR=68)\nmodule=PRINTER  at address 0004:0420\n"
             "keldo: KELDO_ESCP=kanji: names no ESC/P set-up (japanese or western)\n",
             false}),
    [](const auto& info) { return std::string(info.param.name); });

// H0 and S0 reduce the output to the set-up and one line end, short enough to compare whole. The
// western string is split before "0" because a hex escape takes in every hex digit that follows:
// "\x1B0" would be a single escape.
INSTANTIATE_TEST_SUITE_P(
    Destinations, ConventionsTest,
    ::testing::Values(
        // The printer bytes on standard output, the console's messages on standard error.
        Case{"StandardOutput",
             {"D1", "H0", "S0"},
             {"KELDO_PRN=-"},
             0,
             test::kSetupPcpr + test::kCrLf,
             "プリンタの初期設定をします。\nプリンタの初期設定をしました。\n" + kNoBars +
                 "印字を終了しました。\n",
             false},
        Case{"WesternEscp",
             {"D1", "H0", "S0", "E1"},
             {"KELDO_PRN=-", "KELDO_ESCP=western"},
             0,
             std::string("\x1B@\x1B"
                         "0"
                         "\x1BM\r\n"),
             "プリンタの初期設定をします。\nプリンタの初期設定をしました。\n" + kNoBars +
                 "印字を終了しました。\n",
             false}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Repeated(const std::string& line, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += line;
  return lines;
}

// The same data file in three encodings: kana and a lower-case letter that Code 39 cannot carry.
const std::string kDataWarning =
    "keldo: warning: data.txt: line 2, item 1: \"ｱa\": not in Code 39, left out of the bars: ｱ a\n";

// The item is the same text each time, B1 61 in CP932 and 8E B1 61 in EUC-JP, so each correct
// reading ends in the same kDataWarning. Where the encoding's name is refused, the file is written
// in CP932, and that warning shows that the fallback was really used; the run still ends with 0.
// "\xB1" and "a" are separate literals because "a" is a hex digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ConventionsTest,
    ::testing::Values(
        Case{"Cp932",
             {"Fdata.txt", "H0"},
             {},
             0,
             kSetUp,
             kNoBars + kDataWarning,
             true,
             {{"data.txt",
               "**********\r\n\xB1"
               "a\r\n"}}},
        Case{"Utf8",
             {"Fdata.txt", "H0"},
             {"KELDO_DATA_ENCODING=UTF-8"},
             0,
             kSetUp,
             kNoBars + kDataWarning,
             true,
             {{"data.txt", "**********\r\nｱa\r\n"}}},
        Case{"EucJp",
             {"Fdata.txt", "H0"},
             {"KELDO_DATA_ENCODING=EUC-JP"},
             0,
             kSetUp,
             kNoBars + kDataWarning,
             true,
             {{"data.txt",
               "**********\r\n\x8E\xB1"
               "a\r\n"}}},
        // A byte-order mark wins over the setting and is no part of the first line.
        Case{"ByteOrderMark",
             {"Fdata.txt", "H0"},
             {"KELDO_DATA_ENCODING=EUC-JP"},
             0,
             kSetUp,
             kNoBars + kDataWarning,
             true,
             {{"data.txt", "\xEF\xBB\xBF**********\r\nｱa\r\n"}}},
        Case{"UnknownDataEncoding",
             {"Fdata.txt", "H0"},
             {"KELDO_DATA_ENCODING=latin9"},
             0,
             kSetUp,
             "keldo: warning: KELDO_DATA_ENCODING=latin9: unknown encoding, the data file is read "
             "as CP932\n" +
                 kNoBars + kDataWarning,
             true,
             {{"data.txt",
               "**********\r\n\xB1"
               "a\r\n"}}},
        // What the console's encoding cannot show reaches standard error as escapes, never raw:
        // on an EUC-JP console, 0x87 would be a C1 control. The file's name is CP932's NEC
        // special character 87 40, which EUC-JP has not.
        Case{"EucJpConsoleShowsOnlyText",
             {"F\x87\x40.txt"},
             {"KELDO_CONSOLE_ENCODING=EUC-JP", "KELDO_DATA_ENCODING=UTF-8"},
             0,
             "",  // in EUC-JP
             // 87 is no EUC-JP byte the user's console wrote as text; 40 is the "@" it wrote.
             "keldo: warning: \\x87@.txt: line 2: text that CP932 cannot show, kept as it "
             "is: \\xF0 \\x9F \\x98 \\x80\n",
             true,
             {{"\x87\x40.txt", "H1\r\n\xF0\x9F\x98\x80\r\n**********\r\n1\r\n"}}},
        // A name of keldo's list in a spelling the system's converter refuses.
        Case{"RefusedDataEncoding",
             {"Fdata.txt", "H0"},
             {"KELDO_DATA_ENCODING=euc_jp"},
             0,
             kSetUp,
             "keldo: warning: KELDO_DATA_ENCODING=euc_jp: unknown encoding, the data file is read "
             "as CP932\n" +
                 kNoBars + kDataWarning,
             true,
             {{"data.txt",
               "**********\r\n\xB1"
               "a\r\n"}}},
        Case{"RefusedConsoleEncoding",
             {"D1", "H0"},
             {"KELDO_CONSOLE_ENCODING=UTF8-"},
             0,
             kSetUp,
             "keldo: warning: KELDO_CONSOLE_ENCODING=UTF8-: unknown encoding, the console is "
             "UTF-8\n" +
                 kNoBars,
             true},
        Case{"UnknownConsoleEncoding",
             {"D1", "H0"},
             {"KELDO_CONSOLE_ENCODING=klingon"},
             0,
             kSetUp,
             "keldo: warning: KELDO_CONSOLE_ENCODING=klingon: unknown encoding, the console is "
             "UTF-8\n" +
                 kNoBars,
             true},
        // Lines are counted across the blocks the file is read in.
        Case{"LinesPastTheFirstBlock",
             {"Fdata.txt", "H0", "S0"},
             {},
             0,
             kSetUp,
             kNoBars +
                 "keldo: warning: data.txt: line 200002, item 200001: \"a\": not in Code 39, left "
                 "out of the bars: a (KELDO_CODE39=full-ascii carries them)\n",
             true,
             {{"data.txt", "**********\r\n" + Repeated("1\r\n", 200000) + "a\r\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs outside the table because it looks into the middle of the output, where a case compares
// only the beginning.
TEST(ConventionsHelpTest, TheUsageTextThenTheLinuxSummary) {
  test::TempDir dir;
  const auto help = test::RunProcess(KELDO_BINARY, {"--help"}, {"LC_ALL=C.UTF-8"}, dir.path());
  const std::size_t summary = help.out.find("Usage: keldo [SWITCH]...");
  // This must be an ASSERT: with npos the iterator arithmetic below would run past the end of the
  // string.
  ASSERT_NE(summary, std::string::npos);
  // Pins the usage text at exactly 20 line ends before the summary, so a line added to or dropped
  // from it fails here.
  EXPECT_EQ(std::count(help.out.begin(), help.out.begin() + summary, '\n'), 20);
  for (const char* part : {"KELDO_PRN", "keldo.prn", "KELDO_DATA_ENCODING", "Exit status"}) {
    // The search starts at the summary, so a word that appears only in the usage text above it
    // does not count.
    EXPECT_NE(help.out.find(part, summary), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace keldo
