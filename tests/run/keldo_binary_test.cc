// The keldo program itself, run as a user runs it: arguments, environment, files, exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/bytes.h"
#include "support/printer_bytes.h"
#include "support/process.h"

namespace keldo {
namespace {

using test::kCrLf;
using test::kSetupPcpr;

test::ProcessResult Keldo(const test::TempDir& dir, std::vector<std::string> args,
                          std::vector<std::string> env = {}) {
  // The caller's entries follow these four, so a KELDO_PRN given by a test stands second, and the
  // tests below rely on the later one winning. Left empty, it sends the printer bytes to keldo.prn
  // in the run's working directory.
  env.insert(env.begin(),
             {"KELDO_PRN=", "KELDO_PORT=", "KELDO_CONSOLE_ENCODING=", "LC_ALL=C.UTF-8"});
  return test::RunProcess(KELDO_BINARY, args, env, dir.path());
}

TEST(KeldoBinaryTest, PrintsToKeldoPrnInTheCurrentDirectory) {
  test::TempDir dir;
  const auto result = Keldo(dir, {"D123", "H2"});
  EXPECT_EQ(result.status, 0) << result.err;
  // H2 gives two bar lines, so the same bars are expected twice after the text line. The three
  // printing messages checked further down match this: one for the text line and one for each bar
  // line.
  const std::string bars =
      test::BarLine(6, {test::kOne, test::kTwo, test::kThree}, 2, test::BarCommands::kPcpr);
  EXPECT_TRUE(test::SameBytes(
      kSetupPcpr + std::string(14, ' ') + "123" + kCrLf + bars + kCrLf + bars + kCrLf + kCrLf,
      test::ReadFile(dir / "keldo.prn")));
  // Not a terminal: plain lines, no escape sequence at all.
  EXPECT_EQ(result.out,
            "プリンタの初期設定をします。\nプリンタの初期設定をしました。\n１行印字中です。\n"
            "１行印字中です。\n１行印字中です。\n印字を終了しました。\n");
  EXPECT_EQ(result.err, "");
}

TEST(KeldoBinaryTest, ArgumentsArriveInCp932AndTheConsoleShowsItsOwnEncoding) {
  test::TempDir dir;
  const auto result = Keldo(dir, {"d１２", "h0"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + std::string(15, ' ') + test::Sj("１２") + kCrLf + kCrLf,
                              test::ReadFile(dir / "keldo.prn")));
  // In EUC-JP the same argument is other bytes, converted to the same CP932 text.
  const auto euc = Keldo(dir, {"d\xA3\xB1\xA3\xB2", "h0"}, {"KELDO_CONSOLE_ENCODING=EUC-JP"});
  EXPECT_EQ(euc.status, 0);
  EXPECT_EQ(euc.out.substr(0, 4), "\xA5\xD7\xA5\xEA");  // "プリ" in EUC-JP
  // Both runs share the directory, so matching a single run's bytes also shows that the second run
  // replaces keldo.prn instead of adding to it.
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + std::string(15, ' ') + test::Sj("１２") + kCrLf + kCrLf,
                              test::ReadFile(dir / "keldo.prn")));
}

TEST(KeldoBinaryTest, WithThePrinterOnStandardOutputHelpAndVersionGoToStandardError) {
  test::TempDir dir;
  for (const char* option : {"--help", "--version"}) {
    const auto on_console = Keldo(dir, {option});
    const auto printer_on_stdout = Keldo(dir, {option}, {"KELDO_PRN=-"});
    EXPECT_EQ(printer_on_stdout.status, 0) << option;
    EXPECT_EQ(printer_on_stdout.out, "") << option;
    EXPECT_EQ(printer_on_stdout.err, on_console.out) << option;
    // Without this check, two empty outputs would satisfy the comparison above.
    EXPECT_NE(on_console.out, "") << option;
  }
}

TEST(KeldoBinaryTest, KeldoPrnNamesTheDestination) {
  test::TempDir dir;
  const auto result = Keldo(dir, {"D1", "H1"}, {"KELDO_PRN=" + (dir / "out.bin")});
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "keldo.prn"));
  EXPECT_EQ(test::ReadFile(dir / "out.bin").substr(0, 9), kSetupPcpr);
}

// The exit status equals the ERR number shown in the message. The three destinations fail in
// different ways: /dev/full opens but refuses the write, the missing directory fails the open, and
// the running executable cannot be opened for writing.
TEST(KeldoBinaryTest, PrinterErrorsEndTheRunWithTheirNumber) {
  test::TempDir dir;
  struct Case {
    std::string destination;
    int status;
    std::string message;
    std::string detail;
  };
  const Case cases[] = {
      {"/dev/full", 27, "用紙がありません(ERR=27)", "No space left on device"},
      {dir / "missing/out.prn", 68, "デバイスが準備されていません(ERR=68)",
       "No such file or directory"},
      // ETXTBSY while it runs
      {KELDO_BINARY, 70, "ファイル･ディスクが書き込み禁止です(ERR=70)", "Text file busy"},
  };
  for (const Case& c : cases) {
    const auto result = Keldo(dir, {"D1"}, {"KELDO_PRN=" + c.destination});
    EXPECT_EQ(result.status, c.status) << c.destination;
    // The message that the set-up is done must not appear, so each failure has to surface during
    // the set-up.
    EXPECT_EQ(result.out, "プリンタの初期設定をします。\n") << c.destination;
    ASSERT_EQ(result.err.rfind("\n" + c.message + "\nmodule=", 0), 0u) << result.err;
    const std::string detail = "keldo: " + c.destination + ": " + c.detail + "\n";
    // The module line varies, so only its length is pinned: 7 for "module=", 8 for the name, 12
    // for " at address " and 9 for an address such as 0005:0560. The three single ones are the
    // line ends before the message, after it and after the address.
    EXPECT_EQ(result.err.size(), 1 + c.message.size() + 1 + 7 + 8 + 12 + 9 + 1 + detail.size())
        << result.err;
    EXPECT_TRUE(result.err.ends_with(detail)) << result.err;
  }
}

TEST(KeldoBinaryTest, ATypedLinePastSixteenMebibytesEndsWithError14) {
  test::TempDir dir;
  // The first line answers the opening question. The second is 16777217 digits long, one more than
  // 16 times 1048576, so it passes the limit by a single byte.
  test::WriteFile(dir / "answers", "y\n" + std::string((16 << 20) + 1, '1') + "\n");
  // RunProcess is called directly because the helper above has no parameter for a file on standard
  // input.
  const auto result = test::RunProcess(KELDO_BINARY, {}, {"KELDO_PRN=", "LC_ALL=C.UTF-8"},
                                       dir.path(), dir / "answers");
  EXPECT_EQ(result.status, 14);
  EXPECT_NE(result.err.find("文字領域が足りません(ERR=14)"), std::string::npos);
}

TEST(KeldoBinaryTest, LibcupsIsLoadedWhenACupsDestinationIsOpened) {
  test::TempDir dir;
  // A scheduler address where nothing answers (the loopback's port 1).
  const auto result = Keldo(dir, {"D1"}, {"KELDO_PRN=cups:q", "CUPS_SERVER=127.0.0.1:1"});
  EXPECT_EQ(result.status, 24);
  EXPECT_NE(result.err.find("デバイスから応答がありません(ERR=24)"), std::string::npos);
}

TEST(KeldoBinaryTest, AnInterfaceThatIsNoParallelPortIsNotReady) {
  test::TempDir dir;
  const auto result = Keldo(dir, {"D1"}, {"KELDO_PORT=lpt9"});
  // A printer file in a missing directory also ends with 68, so the number alone does not tell
  // which step failed.
  EXPECT_EQ(result.status, 68);
  EXPECT_NE(result.err.find("デバイスが準備されていません(ERR=68)"), std::string::npos);
  // The interface's own failing step, apart from the printer destination's open.
  EXPECT_NE(result.err.find("at address 0005:0560"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace keldo
