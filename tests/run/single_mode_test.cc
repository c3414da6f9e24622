#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/printer_bytes.h"
#include "support/run_harness.h"

namespace keldo {
namespace {

using test::BarCommands;
using test::BarLine;
using test::Blanks;
using test::kCrLf;
using test::kOne;
using test::kSetupEscp;
using test::kSetupPcpr;
using test::kThree;
using test::kTwo;

std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(SingleBarcodeTest, TheRoadOfD123H2) {
  test::RunHarness run;
  EXPECT_EQ(run.Execute("D123 H2"), 0);
  const std::string bars = BarLine(6, {kOne, kTwo, kThree}, 2, BarCommands::kPcpr);
  EXPECT_TRUE(
      test::SameBytes(kSetupPcpr + Blanks(14) + "123" + kCrLf + bars + kCrLf + bars + kCrLf + kCrLf,
                      run.device.bytes));
  EXPECT_EQ(run.console.lines, (std::vector<std::string>{
                                   "プリンタの初期設定をします。", "プリンタの初期設定をしました。",
                                   "１行印字中です。", "１行印字中です。", "１行印字中です。",
                                   "印字を終了しました。"}));
  EXPECT_EQ(run.console.calls.front(), "clear");
  EXPECT_EQ(run.console.calls.back(), "give back");
  EXPECT_TRUE(run.device.closed);
  EXPECT_TRUE(run.errors.text.empty());
}

struct StreamCase {
  const char* tail;
  std::string expected;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << "tail \"" << c.tail << '"'; }

class SingleBarcodeStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(SingleBarcodeStreamTest, PrintsExactlyTheseBytes) {
  test::RunHarness run;
  EXPECT_EQ(run.Execute(GetParam().tail), 0) << run.errors.text;
  EXPECT_TRUE(test::SameBytes(GetParam().expected, run.device.bytes));
}

const std::string kEmptyBars = BarLine(6, {}, 2, BarCommands::kPcpr);
const std::string kBars123 = BarLine(6, {kOne, kTwo, kThree}, 2, BarCommands::kPcpr);

INSTANTIATE_TEST_SUITE_P(
    Switches, SingleBarcodeStreamTest,
    ::testing::Values(
        // no recognised switch: the initial settings and empty data
        StreamCase{"X", kSetupPcpr + Blanks(11) + kCrLf + Times(3, kEmptyBars + kCrLf) + kCrLf},
        StreamCase{"D123",
                   kSetupPcpr + Blanks(14) + "123" + kCrLf + Times(3, kBars123 + kCrLf) + kCrLf},
        // S0: no text line and no empty line in its place
        StreamCase{"D123 S0", kSetupPcpr + Times(3, kBars123 + kCrLf) + kCrLf},
        // H0: only the text line and the final line end
        StreamCase{"D123 H0", kSetupPcpr + Blanks(14) + "123" + kCrLf + kCrLf},
        StreamCase{"D123 H-2", kSetupPcpr + Blanks(14) + "123" + kCrLf + kCrLf},
        // N0: the field is marginColumns + 2 = 8, shorter than the datum: no blanks, uncut
        StreamCase{"N0 D123456789 H1",
                   kSetupPcpr + "123456789" + kCrLf + Blanks(6) +
                       Times(11, Times(4, test::PcprBar(0) + test::PcprSpace(0)) +
                                     test::PcprBar(0) + test::PcprSpace(0)) +
                       kCrLf + kCrLf},
        // E1 and E2 select ESC/P for the set-up and the graphics alike
        StreamCase{"E1 D1 K0 H1", kSetupEscp + Blanks(6) + "1" + kCrLf +
                                      BarLine(0, {kOne}, 2, BarCommands::kEscp) + kCrLf + kCrLf},
        StreamCase{"/e2 -d1 k0 h1", kSetupEscp + Blanks(6) + "1" + kCrLf +
                                        BarLine(0, {kOne}, 2, BarCommands::kEscp) + kCrLf + kCrLf},
        // lower case from the command line arrives upper-cased: dabc prints ABC
        StreamCase{"dabc h0", kSetupPcpr + Blanks(14) + "ABC" + kCrLf + kCrLf}));

TEST(SingleBarcodeTest, ANegativeMarginEndsWithError5AfterTheTextLine) {
  test::RunHarness run;
  EXPECT_EQ(run.Execute("K-1 D123"), 5);
  // fieldColumns for K-1 is 10: 7 blanks before the datum
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Blanks(7) + "123" + kCrLf, run.device.bytes));
  EXPECT_EQ(run.errors.text,
            "\n引数が許される範囲ではありません(ERR=5)\nmodule=BARCODE  at address 0003:0303\n"
            "keldo: left margin K-1: a margin cannot be negative\n");
  EXPECT_EQ(run.console.lines.back(), "１行印字中です。");  // no closing message
  EXPECT_TRUE(run.device.closed);
  EXPECT_EQ(run.console.calls.back(), "give back");
}

TEST(SingleBarcodeTest, RunErrorsEndTheRunWithTheirNumber) {
  struct Case {
    const char* tail;
    int status;
    std::size_t printed;  // bytes that reached the printer
  };
  const Case cases[] = {
      {"N-1 D1", 5, 9 + 6 + 2},  // the text line, then the first bar fails
      {"D1 H32768", 6, 0},       // before the printer is touched
  };
  for (const Case& c : cases) {
    test::RunHarness run;
    EXPECT_EQ(run.Execute(c.tail), c.status) << c.tail;
    EXPECT_EQ(run.device.bytes.size(), c.printed) << c.tail;
    EXPECT_FALSE(run.errors.text.empty());
  }
}

TEST(SingleBarcodeTest, ABarLinePastSixteenMebibytesEndsWithError14) {
  // With N0 every element is a command without column data (5 bytes in ESC/P): 400,000 symbols
  // make a bar line of about 20 MB. The text line has been printed by then.
  test::RunHarness run;
  EXPECT_EQ(run.Execute("N0 E1 D" + std::string(400000, 'A')), 14);
  EXPECT_EQ(run.device.bytes.size(), 10 + 400000 + 2u);
  EXPECT_NE(run.errors.text.find("文字領域が足りません(ERR=14)"), std::string::npos);
}

TEST(SingleBarcodeTest, ThePrinterIsOpenedOnlyByItsFirstWrite) {
  test::RunHarness run;
  EXPECT_EQ(run.Execute("H99999"), 6);
  EXPECT_FALSE(run.device.opened);
  EXPECT_EQ(run.console.lines, std::vector<std::string>{});
}

TEST(SingleBarcodeTest, APrinterErrorAtTheSetUpIsReported) {
  test::RunHarness run;
  run.device.fail_write = {{0, ENOSPC}};
  EXPECT_EQ(run.Execute("D1"), 27);
  EXPECT_TRUE(run.device.bytes.empty());
  EXPECT_EQ(run.console.lines, std::vector<std::string>{"プリンタの初期設定をします。"});
  EXPECT_NE(run.errors.text.find("用紙がありません(ERR=27)"), std::string::npos);
}

}  // namespace
}  // namespace keldo
