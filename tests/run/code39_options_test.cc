// The Code 39 options of a whole run (KELDO_CHECK, KELDO_CODE39) and what the bars leave out of
// double-byte data, on the in-memory platform and on the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/printer_bytes.h"
#include "support/process.h"
#include "support/run_harness.h"

namespace keldo {
namespace {

using test::Barcode;
using test::BarCommands;
using test::Blanks;
using test::kCrLf;
using test::kSetupEscp;
using test::kSetupPcpr;

// A row of file mode at H1: the text line, the bar line (margin 6, each barcode followed by the
// margin; the symbols of each barcode as its bars carry them), two empty lines.
std::string Row(const std::string& text, const std::vector<std::string>& symbols, BarCommands set) {
  std::string bars = Blanks(6);
  for (const std::string& s : symbols) bars += Barcode(s, 2, set) + Blanks(6);
  return text + kCrLf + bars + kCrLf + kCrLf + kCrLf;
}

struct StreamCase {
  const char* name;
  const char* check;
  const char* code39;
  std::string tail;       // CP932
  std::string data_file;  // DATA.TXT, when the tail names it
  std::string expected;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class Code39StreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(Code39StreamTest, PrintsExactlyTheseBytes) {
  const StreamCase& c = GetParam();
  test::RunHarness run;
  run.check_setting = c.check;
  run.code39_setting = c.code39;
  run.files.files["DATA.TXT"] = c.data_file;
  EXPECT_EQ(run.Execute(c.tail), 0) << run.errors.text;
  EXPECT_TRUE(test::SameBytes(c.expected, run.device.bytes));
}

// The field of L symbols at N2 K6: (L * 14 + 32) * 2 * 12 / 160 + 6, to the nearest integer.
// 2 symbols: 15 columns; 3: 17; 4: 19; 9: 30; 10: 32.
const std::string kFile = "H1\r\n**********\r\nabc-12\r\nA1\r\n";

INSTANTIATE_TEST_SUITE_P(Options, Code39StreamTest,
                         ::testing::Values(
                             // "12" gets the check character 3 (1 + 2); the field counts three
                             // symbols, the text line shows the data as given.
                             StreamCase{"CheckPcpr", "mod43", "", "D12 H1", "",
                                        kSetupPcpr + Blanks(15) + "12" + kCrLf + Blanks(6) +
                                            Barcode("123") + kCrLf + kCrLf},
                             StreamCase{"CheckEscp", "mod43", "", "D12 H1 E1", "",
                                        kSetupEscp + Blanks(15) + "12" + kCrLf + Blanks(6) +
                                            Barcode("123", 2, BarCommands::kEscp) + kCrLf + kCrLf},
                             StreamCase{"FullAsciiPcpr", "", "full-ascii", "D$1 H1", "",
                                        kSetupPcpr + Blanks(15) + "$1" + kCrLf + Blanks(6) +
                                            Barcode("/D1") + kCrLf + kCrLf},
                             // /D1 and its check character B: 40 + 13 + 1 = 54 = 43 + 11.
                             StreamCase{"BothEscp", "mod43", "full-ascii", "D$1 H1 E1", "",
                                        kSetupEscp + Blanks(17) + "$1" + kCrLf + Blanks(6) +
                                            Barcode("/D1B", 2, BarCommands::kEscp) + kCrLf + kCrLf},
                             // A data file keeps case: abc-12 is +A+B+C-12, nine symbols.
                             StreamCase{"FullAsciiFilePcpr", "", "full-ascii", "FDATA.TXT", kFile,
                                        kSetupPcpr + Row(Blanks(24) + "abc-12" + Blanks(13) + "A1",
                                                         {"+A+B+C-12", "A1"}, BarCommands::kPcpr)},
                             // +A+B+C-12 N: 3 * 41 + 33 + 36 + 3 = 195 = 4 * 43 + 23; A1 B: 11.
                             StreamCase{
                                 "BothFileEscp", "mod43", "full-ascii", "FDATA.TXT E1", kFile,
                                 kSetupEscp + Row(Blanks(26) + "abc-12" + Blanks(15) + "A1",
                                                  {"+A+B+C-12N", "A1B"}, BarCommands::kEscp)},
                             // The bars carry -12 and its check character $ (36 + 3 = 39):
                             // four symbols, a field of 19.
                             StreamCase{"CheckFilePcpr", "mod43", "", "FDATA.TXT", kFile,
                                        kSetupPcpr + Row(Blanks(13) + "abc-12" + Blanks(15) + "A1",
                                                         {"___-12$", "A1B"}, BarCommands::kPcpr)},
                             // Without the options the bytes are counted, as they always were.
                             StreamCase{"NeitherFilePcpr", "", "", "FDATA.TXT", kFile,
                                        kSetupPcpr + Row(Blanks(17) + "abc-12" + Blanks(13) + "A1",
                                                         {"___-12", "A1"}, BarCommands::kPcpr)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Code39OptionsTest, ASettingThatNamesNothingEndsTheRunWithError68BeforeTheDialogue) {
  struct Case {
    const char* check;
    const char* code39;
    std::string report;
  };
  const Case cases[] = {
      {"MOD43", "",
       "\nデバイスが準備されていません(ERR=68)\nmodule=BARCODE  at address 0003:0310\n"
       "keldo: KELDO_CHECK=MOD43: names no check character (mod43)\n"},
      {"mod10", "full-ascii",
       "\nデバイスが準備されていません(ERR=68)\nmodule=BARCODE  at address 0003:0310\n"
       "keldo: KELDO_CHECK=mod10: names no check character (mod43)\n"},
      {"", "extended",
       "\nデバイスが準備されていません(ERR=68)\nmodule=BARCODE  at address 0003:0311\n"
       "keldo: KELDO_CODE39=extended: names no Code 39 set (full-ascii)\n"},
      {"mod43", " full-ascii",
       "\nデバイスが準備されていません(ERR=68)\nmodule=BARCODE  at address 0003:0311\n"
       "keldo: KELDO_CODE39= full-ascii: names no Code 39 set (full-ascii)\n"},
  };
  for (const Case& c : cases) {
    for (const char* tail : {"D1", ""}) {  // the empty tail would start the dialogue
      test::RunHarness run;
      run.check_setting = c.check;
      run.code39_setting = c.code39;
      EXPECT_EQ(run.Execute(tail), 68) << c.check << c.code39;
      EXPECT_EQ(run.errors.text, c.report);
      EXPECT_FALSE(run.device.opened);
      EXPECT_EQ(run.console.lines, std::vector<std::string>{});
    }
  }
}

TEST(Code39OptionsTest, TheWarningNamesADoubleByteCharacterWhole) {
  struct Case {
    const char* check;
    const char* code39;
    std::string tail;
    std::string bars;
    std::string warning;
  };
  const Case cases[] = {
      // "Dア1": the bars carry 1 alone, the trail byte is no A.
      {"", "", test::Sj("Dア1 H1"), Barcode("__1"),
       "keldo: warning: \"ア1\": not in Code 39, left out of the bars: ア\n"},
      {"", "", test::Sj("DアイアA H1"), Barcode("______A"),
       "keldo: warning: \"アイアA\": not in Code 39, left out of the bars: ア イ\n"},
      // 83 alone at the end, and 83 before a byte that is no trail byte, stand alone.
      {"", "", "D1\x83 H1", Barcode("1_"),
       "keldo: warning: \"1\\x83\": not in Code 39, left out of the bars: \\x83\n"},
      {"", "full-ascii", test::Sj("Dア1 H1"), Barcode("__1"),
       "keldo: warning: \"ア1\": not in Code 39, left out of the bars: ア\n"},
      {"mod43", "", test::Sj("Dア1 H1"), Barcode("__11"),
       "keldo: warning: \"ア1\": not in Code 39, left out of the bars: ア\n"},
  };
  for (const Case& c : cases) {
    test::RunHarness run;
    run.check_setting = c.check;
    run.code39_setting = c.code39;
    EXPECT_EQ(run.Execute(c.tail), 0) << c.warning;
    EXPECT_EQ(run.errors.text, c.warning);
    const std::string bar_line = Blanks(6) + c.bars + kCrLf;
    EXPECT_NE(run.device.bytes.find(bar_line), std::string::npos) << c.warning;
  }
}

TEST(Code39OptionsTest, FullAsciiCarriesLowerCaseAndLeavesOutTheBytesAboveAscii) {
  test::RunHarness run;
  run.code39_setting = "full-ascii";
  run.files.files["DATA.TXT"] = "H1\r\nS0\r\n**********\r\nlower\r\n\xB1z\r\n";
  EXPECT_EQ(run.Execute("FDATA.TXT"), 0);
  EXPECT_EQ(run.errors.text,
            "keldo: warning: DATA.TXT: line 5, item 2: \"ｱz\": not in Code 39, left out of the "
            "bars: ｱ\n");
  EXPECT_TRUE(test::SameBytes(kSetupPcpr + Row("", {"+L+O+W+E+R", "_+Z"}, BarCommands::kPcpr),
                              run.device.bytes));
}

TEST(Code39OptionsTest, AFileReadAsCp932ThatLooksLikeUtf8GetsTheHintOnce) {
  // "é" and "ア" in UTF-8 (C3 A9, E3 82 A2) read as CP932: half-width kana, then a pair and
  // half-width kana; the hint comes with the first warning only.
  test::RunHarness run;
  run.files.files["DATA.TXT"] =
      "H1\r\n**********\r\nA\xC3\xA9\r\n\xE3\x82\xA2\r\nx\r\n\xC3\xA9\r\n\x83\x41\r\n";
  EXPECT_EQ(run.Execute("FDATA.TXT"), 0);
  const std::string hint = " (the file looks like UTF-8: KELDO_DATA_ENCODING=UTF-8)";
  EXPECT_EQ(
      run.errors.text,
      "keldo: warning: DATA.TXT: line 3, item 1: \"Aﾃｩ\": not in Code 39, left out of the "
      "bars: ﾃ ｩ" +
          hint +
          "\n"
          "keldo: warning: DATA.TXT: line 4, item 2: \"繧｢\": not in Code 39, left out of the "
          "bars: 繧 ｢\n"
          "keldo: warning: DATA.TXT: line 5, item 3: \"x\": not in Code 39, left out of the "
          "bars: x (KELDO_CODE39=full-ascii carries them)\n"
          "keldo: warning: DATA.TXT: line 6, item 4: \"ﾃｩ\": not in Code 39, left out of the "
          "bars: ﾃ ｩ\n"
          "keldo: warning: DATA.TXT: line 7, item 5: \"ア\": not in Code 39, left out of the "
          "bars: ア\n");
}

// On the real program: the settings from the environment, and the hint only for a file that is
// read as CP932.
struct ProgramCase {
  const char* name;
  std::vector<std::string> env;
  std::string file;
  int status;
  std::string err;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class Code39ProgramTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(Code39ProgramTest, StatusAndStandardError) {
  const ProgramCase& c = GetParam();
  test::TempDir dir;
  test::WriteFile(dir / "data.txt", c.file);
  std::vector<std::string> env = {
      "KELDO_PRN=",  "KELDO_PORT=",  "KELDO_CONSOLE_ENCODING=", "KELDO_DATA_ENCODING=",
      "KELDO_ESCP=", "KELDO_CHECK=", "KELDO_CODE39=",           "LC_ALL=C.UTF-8"};
  env.insert(env.end(), c.env.begin(), c.env.end());
  const auto result = test::RunProcess(KELDO_BINARY, {"Fdata.txt", "H1"}, env, dir.path());
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(std::filesystem::exists(dir / "keldo.prn"), c.status == 0);
}

// "カナ" and "ア" in UTF-8 (E3 82 AB E3 83 8A, E3 82 A2) read as CP932 are pairs, half-width kana
// and a lead byte at the end.
const std::string kUtf8File = "**********\nカナ\nア\n";
const std::string kKanaWarning =
    "keldo: warning: data.txt: line 2, item 1: \"繧ｫ繝\\x8A\": not in Code 39, left out of the "
    "bars: 繧 ｫ 繝 \\x8A";

INSTANTIATE_TEST_SUITE_P(
    Environment, Code39ProgramTest,
    ::testing::Values(
        ProgramCase{"UnknownCheck",
                    {"KELDO_CHECK=yes"},
                    "**********\n1\n",
                    68,
                    "\nデバイスが準備されていません(ERR=68)\nmodule=BARCODE  at address 0003:0310\n"
                    "keldo: KELDO_CHECK=yes: names no check character (mod43)\n"},
        ProgramCase{"UnknownCode39",
                    {"KELDO_CODE39=ascii"},
                    "**********\n1\n",
                    68,
                    "\nデバイスが準備されていません(ERR=68)\nmodule=BARCODE  at address 0003:0311\n"
                    "keldo: KELDO_CODE39=ascii: names no Code 39 set (full-ascii)\n"},
        ProgramCase{"BothKnown",
                    {"KELDO_CHECK=mod43", "KELDO_CODE39=full-ascii"},
                    "**********\nabc\n",
                    0,
                    ""},
        ProgramCase{"Utf8ReadAsCp932",
                    {},
                    kUtf8File,
                    0,
                    kKanaWarning +
                        " (the file looks like UTF-8: KELDO_DATA_ENCODING=UTF-8)\n"
                        "keldo: warning: data.txt: line 3, item 2: \"繧｢\": not in Code 39, left "
                        "out of the bars: 繧 ｢\n"},
        ProgramCase{"Utf8ReadAsUtf8",
                    {"KELDO_DATA_ENCODING=UTF-8"},
                    kUtf8File,
                    0,
                    "keldo: warning: data.txt: line 2, item 1: \"カナ\": not in Code 39, left out "
                    "of the bars: カ ナ\n"
                    "keldo: warning: data.txt: line 3, item 2: \"ア\": not in Code 39, left out "
                    "of the bars: ア\n"},
        ProgramCase{"Utf8WithAMark",
                    {},
                    "\xEF\xBB\xBF" + kUtf8File,
                    0,
                    "keldo: warning: data.txt: line 2, item 1: \"カナ\": not in Code 39, left out "
                    "of the bars: カ ナ\n"
                    "keldo: warning: data.txt: line 3, item 2: \"ア\": not in Code 39, left out "
                    "of the bars: ア\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keldo
