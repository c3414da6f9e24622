// The program's arguments as the shell gives them, on the real program: one argument is one
// switch, the help words alone, the data file from standard input. A command line without blanks
// inside its arguments gives the bytes it always gave.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/printer_bytes.h"
#include "support/process.h"

namespace keldo {
namespace {

using test::kCrLf;
using test::kSetupPcpr;

const std::string kDataFile = "H1\r\nK4\r\n**********\r\n123\r\nA,B\r\n";

test::ProcessResult Keldo(const test::TempDir& dir, const std::vector<std::string>& args,
                          const std::string& stdin_name = "") {
  const std::vector<std::string> env = {"KELDO_PRN=", "KELDO_PORT=", "KELDO_CONSOLE_ENCODING=",
                                        "KELDO_DATA_ENCODING=", "LC_ALL=C.UTF-8"};
  const std::string stdin_path = stdin_name.empty()            ? "/dev/null"
                                 : stdin_name.starts_with('/') ? stdin_name
                                                               : dir / stdin_name;
  return test::RunProcess(KELDO_BINARY, args, env, dir.path(), stdin_path);
}

// What a run left: its status, its console and the printer file (absent: nullopt).
struct Outcome {
  int status;
  std::string out;
  std::string err;
  std::optional<std::string> printed;
};

Outcome RunIn(const std::vector<std::string>& args, const std::string& stdin_name = "") {
  test::TempDir dir;
  test::WriteFile(dir / "ref.txt", kDataFile);
  test::WriteFile(dir / "my labels.txt", kDataFile);
  test::WriteFile(dir / "-", kDataFile);
  test::WriteFile(dir / "bom.txt", "\xEF\xBB\xBF" + kDataFile);  // UTF-8, by its byte-order mark
  test::WriteFile(dir / "labels", kDataFile);                    // a file's name without a dot
  const auto result = Keldo(dir, args, stdin_name);
  Outcome outcome{result.status, result.out, result.err, std::nullopt};
  if (std::filesystem::exists(dir / "keldo.prn"))
    outcome.printed = test::ReadFile(dir / "keldo.prn");
  return outcome;
}

struct SameAs {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> reference;  // a command line, blank-free, that reads the same
  std::string err;                     // standard error of args, exactly
  std::string stdin_name = {};         // of args, in the run's directory or absolute; the
                                       // reference reads /dev/null
};

void PrintTo(const SameAs& c, std::ostream* os) { *os << c.name; }

class ArgumentsTest : public ::testing::TestWithParam<SameAs> {};

TEST_P(ArgumentsTest, ReadsAsItsReference) {
  const SameAs& c = GetParam();
  const Outcome got = RunIn(c.args, c.stdin_name);
  const Outcome expected = RunIn(c.reference);
  EXPECT_EQ(got.status, expected.status) << got.err;
  EXPECT_EQ(got.out, expected.out);
  EXPECT_EQ(got.err, c.err);
  ASSERT_EQ(got.printed.has_value(), expected.printed.has_value());
  if (got.printed) {
    EXPECT_TRUE(test::SameBytes(*expected.printed, *got.printed));
  }
}

const std::string kBlankBeforeH2 =
    "keldo: warning: \"D12 H2\" is one switch, its blanks part of its value; two switches are two "
    "arguments: \"D12\" \"H2\"\n";

const std::string kNoData = "keldo: warning: the barcode has no data (the datum is empty)\n";

std::string PassedOver(const std::string& argument, const std::string& would) {
  return "keldo: warning: \"" + argument + "\" selects no switch and is passed over: " + would +
         "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ArgumentsTest,
    ::testing::Values(
        SameAs{"BlanksInsideANumber", {"D1", "H1 2"}, {"D1", "H12"}, ""},
        SameAs{"EmptyAndBlankArgumentsPassedOver", {"", "D1", "   ", " h2 "}, {"D1", "H2"}, ""},
        SameAs{"OnlyBlankArgumentsAreTheDialogue", {"", "  "}, {}, ""},
        SameAs{"AFileNameWithABlank", {"Fmy labels.txt"}, {"Fref.txt"}, ""},
        SameAs{"AFileNamedDash", {"F./-"}, {"Fref.txt"}, ""},
        SameAs{"TheDataFileFromStandardInput", {"F-"}, {"Fref.txt"}, "", "ref.txt"},
        SameAs{"StandardInputWithAByteOrderMark", {"F-"}, {"Fbom.txt"}, "", "bom.txt"},
        SameAs{"StandardInputHasTheByteLimitOfAStep",
               {"F-"},
               {"F/dev/zero"},
               "\n文字領域が足りません(ERR=14)\nmodule=SETTINGS at address 0002:0231\nkeldo: -: "
               "line 1: "
               "more than 16 MiB read for one item (blanks and NUL bytes counted)\n",
               "/dev/zero"},
        SameAs{"DashHBesideASwitchIsTheSwitchH",
               {"-h", "D1"},
               {"H0", "D1"},
               "keldo: warning: H0: the bars print nothing a scanner can read (H and N must be 1 "
               "or more)\n"},
        SameAs{"DashVBesideASwitchIsNoSwitch",
               {"D1", "-v"},
               {"D1"},
               PassedOver("-v", "\"D-v\" would print the datum -V")},
        SameAs{"AnEleventhSwitchIsWarnedAbout",
               {"D1", "K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9", "H2"},
               {"D1", "K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9"},
               "keldo: warning: at most ten switches are read: \"H2\" and those after it are "
               "passed over\n"},
        SameAs{"ASwitchAfterABlankIsWarnedAbout", {"D12 H2", "D12"}, {"D12"}, kBlankBeforeH2},
        // A forgotten D or F: passed over as before, with the switch that would have used it.
        SameAs{"ADatumWithoutItsD",
               {"123"},
               {"D"},
               PassedOver("123", "\"D123\" would print the datum 123") + kNoData},
        SameAs{"ADatumWithADashWithoutItsD",
               {"A-100", "H2"},
               {"D", "H2"},
               PassedOver("A-100", "\"DA-100\" would print the datum A-100") + kNoData},
        SameAs{"AFileNameWithoutItsF",
               {"labels.txt"},
               {"D"},
               PassedOver("labels.txt", "\"Flabels.txt\" would print the data file labels.txt") +
                   kNoData},
        SameAs{"AnExistingFileWithoutItsF",
               {"Labels", "D1"},
               {"D1"},
               PassedOver("Labels", "\"FLabels\" would print the data file Labels")},
        SameAs{"StandardInputWithoutItsF",
               {"-"},
               {"D"},
               PassedOver("-", "\"F-\" would print the data file from standard input") + kNoData,
               "ref.txt"},
        // One argument is one switch: a CR ends it, and nothing after it.
        SameAs{"ACarriageReturnEndsItsOwnArgumentOnly",
               {"D12\r34", "H5"},
               {"D12", "H5"},
               "keldo: warning: \"D12\\x0D34\": a carriage return ends the argument: \"34\" after "
               "it is passed over\n"}));

// Alone, each help word does what its option does; nothing is printed.
INSTANTIATE_TEST_SUITE_P(
    HelpWords, ArgumentsTest,
    ::testing::Values(
        SameAs{"DashH", {"-h"}, {"--help"}, ""}, SameAs{"DashCapitalH", {"-H"}, {"--help"}, ""},
        SameAs{"SlashH", {"/h"}, {"--help"}, ""}, SameAs{"SlashCapitalH", {"/H"}, {"--help"}, ""},
        SameAs{"DashQuestionMark", {"-?"}, {"--help"}, ""},
        SameAs{"SlashQuestionMark", {"/?"}, {"--help"}, ""},
        SameAs{"Help", {"help"}, {"--help"}, ""}, SameAs{"DashHelp", {"-help"}, {"--help"}, ""},
        SameAs{"DashHAmongEmptyArguments", {"", "-h", " "}, {"--help"}, ""},
        SameAs{"DashV", {"-v"}, {"--version"}, ""},
        SameAs{"DashCapitalV", {"-V"}, {"--version"}, ""},
        SameAs{"SlashV", {"/v"}, {"--version"}, ""},
        SameAs{"Version", {"version"}, {"--version"}, ""},
        SameAs{"DashVersion", {"-version"}, {"--version"}, ""}));

TEST(ArgumentsBytesTest, BlanksInsideTheDataArePrinted) {
  const Outcome got = RunIn({"DA B", "H1"});
  EXPECT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(got.err, "");
  const std::string bars =
      test::BarLine(6, {test::ElementsOf('A'), test::ElementsOf(' '), test::ElementsOf('B')}, 2,
                    test::BarCommands::kPcpr);
  ASSERT_TRUE(got.printed);
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + test::Blanks(14) + "A B" + kCrLf + bars + kCrLf + kCrLf,
                              *got.printed));
}

TEST(ArgumentsBytesTest, SwitchesInOneArgumentAreOneDatum) {
  const Outcome got = RunIn({"D12 H2"});
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.err, kBlankBeforeH2);
  ASSERT_TRUE(got.printed);
  // The text line holds the whole value; the old tail read it as the datum 12 and H2.
  EXPECT_NE(got.printed->find("12 H2" + kCrLf), std::string::npos);
}

}  // namespace
}  // namespace keldo
