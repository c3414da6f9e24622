// --quiet on the real program: the run's own console messages are left out (the set-up's, every
// printed line's, the closing one); the dialogue, warnings and error reports stay, and the
// printer bytes and exit status are those of the same run without it.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/process.h"

namespace keldo {
namespace {

const std::string kDataFile = "H1\r\n**********\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n";

// The messages of a run, as plain lines show them.
const std::vector<std::string> kRunMessages = {"プリンタの初期設定をします。",
                                               "プリンタの初期設定をしました。", "１行印字中です。",
                                               "印字を終了しました。"};

struct Outcome {
  int status;
  std::string out;
  std::string err;
  std::string printed;
};

Outcome RunIn(const std::vector<std::string>& args, const std::string& input) {
  test::TempDir dir;
  test::WriteFile(dir / "data.txt", kDataFile);
  test::WriteFile(dir / "input", input);
  const std::vector<std::string> env = {"KELDO_PRN=", "KELDO_PORT=", "KELDO_CONSOLE_ENCODING=",
                                        "KELDO_DATA_ENCODING=", "LC_ALL=C.UTF-8"};
  const auto result = test::RunProcess(KELDO_BINARY, args, env, dir.path(), dir / "input");
  return {result.status, result.out, result.err, test::ReadFile(dir / "keldo.prn")};
}

// The console lines without the run's own messages.
std::string WithoutRunMessages(const std::string& out) {
  std::istringstream lines(out);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    bool message = false;
    for (const std::string& run_message : kRunMessages) message = message || line == run_message;
    if (!message) kept += line + "\n";
  }
  return kept;
}

struct QuietCase {
  const char* name;
  std::vector<std::string> args;  // --quiet is added at the end
  std::string input;              // standard input
  std::string err;                // standard error of both runs, exactly
  int status;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class QuietTest : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietTest, LeavesOutTheMessagesOfTheRunOnly) {
  const QuietCase& c = GetParam();
  const Outcome loud = RunIn(c.args, c.input);
  std::vector<std::string> quiet_args = c.args;
  quiet_args.push_back("--quiet");
  const Outcome quiet = RunIn(quiet_args, c.input);

  EXPECT_EQ(loud.status, c.status) << loud.err;
  EXPECT_EQ(quiet.status, c.status) << quiet.err;
  EXPECT_EQ(loud.err, c.err);
  EXPECT_EQ(quiet.err, c.err);
  EXPECT_NE(WithoutRunMessages(loud.out), loud.out);  // the run had messages to leave out
  EXPECT_EQ(quiet.out, WithoutRunMessages(loud.out));
  EXPECT_TRUE(test::SameBytes(loud.printed, quiet.printed));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, QuietTest,
    ::testing::Values(
        QuietCase{"OneBarcode", {"D123", "H2"}, "", "", 0},
        QuietCase{"ADataFile", {"Fdata.txt"}, "", "", 0},
        QuietCase{"AWarningStays",
                  {"D1*2", "H1"},
                  "",
                  "keldo: warning: \"1*2\": * is Code 39's start/stop character: the barcode "
                  "does not scan as one\n",
                  0},
        QuietCase{"AnErrorReportStays",
                  {"D1", "K-1"},
                  "",
                  "\n引数が許される範囲ではありません(ERR=5)\nmodule=BARCODE  at address "
                  "0003:0303\nkeldo: left margin K-1: a margin cannot be negative\n",
                  5},
        // The usage text and every question of the dialogue stay.
        QuietCase{"TheDialogue", {}, "Y\n1\n\n2\n\n\n123\n", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuietTest, PrintsNothingOnTheConsoleForARun) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--quiet", "D123"}, {"D123", "--quiet", "H1"}}) {
    const Outcome quiet = RunIn(args, "");
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
  }
}

TEST(QuietTest, TheDialogueStillAsksItsQuestions) {
  const Outcome declined = RunIn({"--quiet"}, "N\n");
  EXPECT_EQ(declined.status, 0);
  EXPECT_NE(declined.out.find("対話設定に行きますか？（Ｙ／Ｎ）"), std::string::npos);
  const Outcome answered = RunIn({"--quiet"}, "Y\n\n\n\n\n\n123\n");
  EXPECT_EQ(answered.status, 0) << answered.err;
  EXPECT_NE(answered.out.find("データを入力してください。（数字のみ）"), std::string::npos);
  for (const std::string& message : kRunMessages) {
    EXPECT_EQ(answered.out.find(message), std::string::npos) << message;
  }
  EXPECT_FALSE(answered.printed.empty());
}

}  // namespace
}  // namespace keldo
