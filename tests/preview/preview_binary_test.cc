// keldo-preview run as a user runs it: options, page files, what --decode prints, exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/printer_bytes.h"
#include "support/process.h"

namespace keldo {
namespace {

test::ProcessResult Preview(const test::TempDir& dir, const std::vector<std::string>& args,
                            const std::vector<std::string>& env = {}) {
  return test::RunProcess(KELDO_PREVIEW_BINARY, args, env, dir.path());
}

std::string Keldo(const test::TempDir& dir, const std::vector<std::string>& switches) {
  const auto result = test::RunProcess(
      KELDO_BINARY, switches, {"KELDO_PRN=" + (dir / "out.prn"), "KELDO_PORT="}, dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
  return test::ReadFile(dir / "out.prn");
}

// The bar line of the barcode "123" in PC-PR, at the default narrow width.
const std::string kBars123 =
    test::BarLine(6, {test::kOne, test::kTwo, test::kThree}, 2, test::BarCommands::kPcpr);

TEST(PreviewBinaryTest, DecodePrintsEachPageAndTheBarcodesOnIt) {
  test::TempDir dir;
  // Two runs of keldo one after the other, then a form feed and a third on the next page.
  const std::string stream =
      Keldo(dir, {"D123"}) + Keldo(dir, {"DABC", "N1"}) + "\f" + Keldo(dir, {"D-$%", "N3"});
  test::WriteFile(dir / "job.prn", stream);
  const auto result = Preview(dir, {"--decode", "job.prn"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "job-1.png\n1: 123\n1: ABC\njob-2.png\n2: -$%\n");
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(std::filesystem::exists(dir / "job-2.png"));
  // The same stream on standard input.
  const auto piped =
      test::RunProcess(KELDO_PREVIEW_BINARY, {"--decode", "-"}, {}, dir.path(), dir / "job.prn");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, "keldo-1.png\n1: 123\n1: ABC\nkeldo-2.png\n2: -$%\n");
}

TEST(PreviewBinaryTest, ABarcodeCutByAPageBreakIsReportedOnceWhereItStarts) {
  test::TempDir dir;
  // A page holds 88 lines of 1/8 inch. Three bar lines from line 86 or 87 on: part of the bars at
  // the foot of page 1, the rest at the head of page 2, which both decoders read too: it is named
  // on standard error, not read again.
  for (int first_line : {86, 87}) {
    SCOPED_TRACE(first_line);
    std::string stream = test::kSetupPcpr;
    for (int line = 0; line < first_line; ++line) stream += test::kCrLf;
    for (int line = 0; line < 3; ++line) stream += kBars123 + test::kCrLf;
    test::WriteFile(dir / "cut.prn", stream);
    const auto result = Preview(dir, {"--decode", "cut.prn"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "cut-1.png\n1: 123\ncut-2.png\n");
    EXPECT_EQ(
        result.err,
        "keldo-preview: warning: page 2, barcode at dot 80, row 0: the rest of \"123\", cut by "
        "the page break, read on page 1\n");
  }
  // The same barcode whole at the head of page 2 is its own.
  test::WriteFile(dir / "two.prn", test::kSetupPcpr + kBars123 + "\f" + kBars123);
  const auto result = Preview(dir, {"--decode", "--no-pages", "two.prn"});
  EXPECT_EQ(result.out, "1: 123\n2: 123\n");
  EXPECT_EQ(result.err, "");
}

TEST(PreviewBinaryTest, ABarcodeOnlyOneDecoderReadsIsNamedAndExitsThree) {
  test::TempDir dir;
  // Bars one pin high: zbar reads the single row, ZXing wants a reading on two rows. The barcode
  // is named at its first bar, after the margin of six 1/12 inch cells.
  std::string thin = Keldo(dir, {"D123", "E1", "H1"});
  for (std::size_t at; (at = thin.find("\xFF\xFF\xFF")) != std::string::npos;) {
    thin.replace(at, 3, std::string("\x80\x00\x00", 3));
  }
  test::WriteFile(dir / "thin.prn", thin);
  const auto result = Preview(dir, {"--decode", "--no-pages", "thin.prn"});
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out, "1: 123\n");
  EXPECT_EQ(result.err,
            "keldo-preview: warning: page 1, barcode at dot 90, row 22: zbar reads \"123\", "
            "ZXing reads nothing\n");
}

TEST(PreviewBinaryTest, OptionsAndExitStatus) {
  test::TempDir dir;
  test::WriteFile(dir / "text.prn", test::kSetupPcpr + "NO BARS\r\n\x1Bz");
  test::WriteFile(dir / "-dash.prn", test::kSetupPcpr + "A");
  test::WriteFile(dir / "keldo.prn", Keldo(dir, {"D42", "E1"}));
  test::WriteFile(dir / "empty.prn", "");
  test::WriteFile(dir / "check.prn", Keldo(dir, {"DABCX"}));  // 10 + 11 + 12 = 33: X
  test::WriteFile(dir / "pairs.prn", Keldo(dir, {"D+A+B"}));
  std::filesystem::create_directory(dir / "sub");
  test::WriteFile(dir / "sub/text.prn", test::kSetupPcpr + "NO BARS\r\n\x1Bz");
  const std::string text_warning =
      "keldo-preview: warning: byte 18: unknown command ESC 7A skipped\n";
  const std::string empty_warning = "keldo-preview: warning: the stream is empty: no page drawn\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err_start;
  };
  const Case cases[] = {
      {{"--decode", "text.prn"},
       1,
       "text-1.png\n",
       text_warning + "keldo-preview: no barcode read\n"},
      {{"--decode", "--no-pages", "text.prn"}, 1, "", text_warning},
      {{"text.prn"}, 0, "text-1.png\n", text_warning},
      {{"-o", "spaced", "text.prn"}, 0, "spaced-1.png\n", text_warning},
      {{"-ojoined", "text.prn"}, 0, "joined-1.png\n", text_warning},
      {{"text.prn", "--output=long"}, 0, "long-1.png\n", text_warning},
      {{"--", "-dash.prn"}, 0, "-dash-1.png\n", ""},
      {{"-"}, 0, "", empty_warning},  // empty standard input: no page
      {{"--decode", "-"}, 1, "", empty_warning + "keldo-preview: no barcode read\n"},
      {{"--decode", "--escp", "empty.prn"},
       1,
       "",
       empty_warning + "keldo-preview: no barcode read\n"},
      {{"sub/text.prn"}, 0, "text-1.png\n", text_warning},  // in the current directory
      {{"/dev/null"}, 0, "", empty_warning},                // nothing written into /dev
      {{"--pcpr", "--escp", "text.prn"},
       2,
       "",
       "keldo-preview: --pcpr and --escp cannot both be given\nusage: keldo-preview"},
      {{"--page-length=23", "text.prn"},
       2,
       "",
       "keldo-preview: --page-length=23: not a length in inches from 1 to 22 (such as 11 or "
       "12)\n"},
      {{"--page-length=1-7/16", "text.prn"},
       2,
       "",
       "keldo-preview: --page-length=1-7/16: not a length in inches from 1 to 22"},
      {{"text.prn", "--page-length"}, 2, "", "keldo-preview: --page-length needs INCHES\n"},
      {{"--page-length=12.5", "text.prn"}, 0, "text-1.png\n", text_warning},
      {{"--escp", "--pcpr", "--escp", "text.prn"},
       2,
       "",
       "keldo-preview: --pcpr and --escp cannot both be given\n"},
      {{"--pcpr", "--pcpr", "--decode", "text.prn"}, 1, "text-1.png\n", text_warning},
      {{"--decode", "--no-pages", "--check=mod43", "check.prn"}, 0, "1: ABC\n", ""},
      {{"--decode", "--no-pages", "check.prn"}, 0, "1: ABCX\n", ""},
      {{"--decode", "--no-pages", "--full-ascii", "pairs.prn"}, 0, "1: ab\n", ""},
      {{"--decode", "--no-pages", "pairs.prn"}, 0, "1: +A+B\n", ""},
      {{"--check=mod10", "check.prn"},
       2,
       "",
       "keldo-preview: unknown --check value mod10: mod43 is the one known\nusage: "},
      {{"--check=", "check.prn"}, 2, "", "keldo-preview: --check needs a check character: mod43\n"},
      {{"check.prn", "--check"}, 2, "", "keldo-preview: --check needs a check character: mod43\n"},
      {{"--full-ascii=yes"}, 2, "", "keldo-preview: unknown option --full-ascii=yes\n"},
      {{"-o", "page", "--decode"}, 0, "page-1.png\n1: 42\n", ""},  // keldo.prn unless FILE
      {{"--escp", "text.prn"},
       0,
       "text-1.png\n",
       "keldo-preview: warning: byte 0: unknown command ESC 63 skipped\n"},
      {{"--pcpr", "--decode", "text.prn"}, 1, "text-1.png\n", text_warning},
      {{"--version"}, 0, "keldo-preview " KELDO_VERSION "\n", ""},
      {{"-h"}, 0, "usage: keldo-preview [--decode] [--no-pages]", ""},
      {{"--help"}, 0, "usage: keldo-preview [--decode] [--no-pages]", ""},
      {{"missing.prn"},
       2,
       "",
       "keldo-preview: cannot read missing.prn: No such file or directory\n"},
      {{"."}, 2, "", "keldo-preview: cannot read .: Is a directory\n"},
      {{"--colour"}, 2, "", "keldo-preview: unknown option --colour\nusage: keldo-preview"},
      {{"-x"}, 2, "", "keldo-preview: unknown option -x\nusage: keldo-preview"},
      {{"--decode=yes"}, 2, "", "keldo-preview: unknown option --decode=yes\n"},
      {{"a.prn", "b.prn"}, 2, "", "keldo-preview: only one FILE may be given, not also b.prn\n"},
      {{"-o"}, 2, "", "keldo-preview: -o needs a PREFIX\n"},
      {{"--output"}, 2, "", "keldo-preview: --output needs a PREFIX\n"},
      {{"--output=", "text.prn"}, 2, "", "keldo-preview: --output needs a PREFIX\n"},
      {{"-o", "", "text.prn"}, 2, "", "keldo-preview: -o needs a PREFIX\n"},
      {{"--output", "", "text.prn"}, 2, "", "keldo-preview: --output needs a PREFIX\n"},
      {{"-ho"}, 2, "", "keldo-preview: -o needs a PREFIX\n"},
      {{"--no-pages", "text.prn"}, 0, "", text_warning},  // the stream checked, nothing written
      {{"-o", "no/such/dir/p", "text.prn"},
       2,
       "",
       text_warning +
           "keldo-preview: cannot write no/such/dir/p-1.png: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const auto result = Preview(dir, c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out.substr(0, c.out.size()), c.out);
    if (c.args[0] != "-h" && c.args[0] != "--help") {
      EXPECT_EQ(result.out.size(), c.out.size()) << result.out;
    }
    EXPECT_EQ(result.err.substr(0, c.err_start.size()), c.err_start);
  }
}

TEST(PreviewBinaryTest, NamesAreShownAsKeldoShowsThem) {
  // Control bytes, escape sequences and bytes that are no text of the console are \xNN, on
  // standard output and in messages; text stays text. A message cuts a name to 80 columns, the
  // page names that are the result stay whole.
  test::TempDir dir;
  test::WriteFile(dir / "text.prn", test::kSetupPcpr + "NO BARS\r\n");
  const std::string utf8 = "KELDO_CONSOLE_ENCODING=UTF-8";
  const std::string long_name(100, 'p');
  struct NameCase {
    std::vector<std::string> args;
    std::string console;
    int status;
    std::string out;
    std::string err;
  };
  const NameCase cases[] = {
      {{"-o", "a\x1B[31mb\nc", "text.prn"}, utf8, 0, "a\\x1B[31mb\\x0Ac-1.png\n", ""},
      {{"-o", "ラベル", "text.prn"}, utf8, 0, "ラベル-1.png\n", ""},
      {{"-o", "\xA5\xE9\xA5\xD9\xA5\xEB", "text.prn"},  // ラベル in EUC-JP
       "KELDO_CONSOLE_ENCODING=EUC-JP",
       0,
       "\xA5\xE9\xA5\xD9\xA5\xEB-1.png\n",
       ""},
      {{"-o", "caf\xC3\xA9", "text.prn"}, utf8, 0, "caf\\xC3\\xA9-1.png\n", ""},  // not in CP932
      {{"-o", long_name, "text.prn"}, utf8, 0, long_name + "-1.png\n", ""},
      {{"miss\x1B]0;x\x07.prn"},
       utf8,
       2,
       "",
       "keldo-preview: cannot read miss\\x1B]0;x\\x07.prn: No such file or directory\n"},
      {{"-o", "no/such\x7F/p", "text.prn"},
       utf8,
       2,
       "",
       "keldo-preview: cannot write no/such\\x7F/p-1.png: No such file or directory\n"},
      {{"-o", "no/" + long_name, "text.prn"},
       utf8,
       2,
       "",
       "keldo-preview: cannot write no/" + std::string(74, 'p') +
           "...: No such file or directory\n"},
      {{"--\x1B[2J"}, utf8, 2, "", "keldo-preview: unknown option --\\x1B[2J\n"},
      {{"--check=\x9B"
        "31m",
        "text.prn"},
       utf8,
       2,
       "",
       "keldo-preview: unknown --check value \\x9B31m: mod43 is the one known\n"},
      {{"text.prn", "b\rc.prn"},
       utf8,
       2,
       "",
       "keldo-preview: only one FILE may be given, not also b\\x0Dc.prn\n"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.out + c.err);
    const auto result = Preview(dir, c.args, {c.console});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), c.err);  // the usage text after it
  }
}

TEST(PreviewBinaryTest, ALostResultIsExitTwo) {
  test::TempDir dir;
  test::WriteFile(dir / "job.prn", Keldo(dir, {"D42"}));
  const auto good = Preview(dir, {"-o", "good", "job.prn"});
  ASSERT_EQ(good.status, 0) << good.err;
  // Standard output closed, or on a full device; a page on a full device.
  test::ProcessOptions closed;
  closed.closed = {1};
  const auto no_stdout = test::RunProcess(
      KELDO_PREVIEW_BINARY, {"--decode", "--no-pages", "job.prn"}, {}, dir.path(), closed);
  EXPECT_EQ(no_stdout.status, 2);
  EXPECT_EQ(no_stdout.err, "keldo-preview: cannot write standard output: Bad file descriptor\n");
  // With pages, the page written takes none of what was meant for the closed standard output.
  const auto pages_no_stdout =
      test::RunProcess(KELDO_PREVIEW_BINARY, {"-o", "closed", "job.prn"}, {}, dir.path(), closed);
  EXPECT_EQ(pages_no_stdout.status, 2);
  EXPECT_EQ(pages_no_stdout.err,
            "keldo-preview: cannot write standard output: Bad file descriptor\n");
  EXPECT_EQ(test::ReadFile(dir / "closed-1.png"), test::ReadFile(dir / "good-1.png"));
  for (const char* args : {"--decode --no-pages job.prn", "--version", "job.prn"}) {
    SCOPED_TRACE(args);
    const auto full = test::RunProcess(
        "/bin/sh", {"-c", "exec \"$0\" " + std::string(args) + " >/dev/full", KELDO_PREVIEW_BINARY},
        {}, dir.path());
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "keldo-preview: cannot write standard output: No space left on device\n");
  }
  std::filesystem::create_symlink("/dev/full", dir / "full-1.png");
  const auto full_page = Preview(dir, {"-o", "full", "--decode", "job.prn"});
  EXPECT_EQ(full_page.status, 2);
  EXPECT_EQ(full_page.out, "");
  EXPECT_EQ(full_page.err, "keldo-preview: cannot write full-1.png: No space left on device\n");
}

TEST(PreviewBinaryTest, WhatTheSymbolsStandForIsReadByTheOptions) {
  test::TempDir dir;
  // A wrong check character: zbar's symbols are named, ZXing, which verifies it, reads nothing.
  test::WriteFile(dir / "wrong.prn", Keldo(dir, {"DABCY"}));
  const auto wrong = Preview(dir, {"--decode", "--no-pages", "--check=mod43", "wrong.prn"});
  EXPECT_EQ(wrong.status, 3);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err,
            "keldo-preview: warning: page 1, barcode at dot 80, row 22: zbar reads \"ABCY\" with a "
            "wrong check character (Y, not X), ZXing reads nothing\n");
  // The check character alone is the empty datum's (keldo prints it for an empty item): ZXing,
  // which wants a data symbol before the check character, reads it as its symbol; it is named.
  const auto pcpr = test::BarCommands::kPcpr;
  const std::string_view a = test::ElementsOf('A');
  test::WriteFile(dir / "empty.prn", test::kSetupPcpr +
                                         test::BarLine(6, {test::ElementsOf('0')}, 2, pcpr) +
                                         test::BarLine(6, {a, a}, 2, pcpr) + test::kCrLf);
  for (const char* full_ascii : {"--pcpr", "--full-ascii"}) {
    SCOPED_TRACE(full_ascii);
    const auto empty =
        Preview(dir, {"--decode", "--no-pages", "--check=mod43", full_ascii, "empty.prn"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "1: \n1: A\n");
    EXPECT_EQ(empty.err,
              "keldo-preview: warning: page 1, barcode at dot 80, row 0: an empty datum (the check "
              "character alone)\n");
  }
  // Control bytes and the backslash that full-ASCII pairs give are shown as \xNN, one barcode a
  // line; a shift without a letter of its own reads as no text.
  test::WriteFile(dir / "data.txt", "**********\r\n+A%U$J/L%L\r\n");
  test::WriteFile(dir / "control.prn", Keldo(dir, {"Fdata.txt"}));
  const auto control = Preview(dir, {"--decode", "--no-pages", "--full-ascii", "control.prn"});
  EXPECT_EQ(control.status, 0) << control.err;
  EXPECT_EQ(control.out, "1: a\\x00\\x0A,\\x5C\n");
  EXPECT_EQ(control.err, "");
  test::WriteFile(dir / "shift.prn", Keldo(dir, {"DA+1"}));
  const auto shift = Preview(dir, {"--decode", "--no-pages", "--full-ascii", "shift.prn"});
  EXPECT_EQ(shift.status, 3);
  EXPECT_EQ(shift.out, "");
  EXPECT_EQ(shift.err,
            "keldo-preview: warning: page 1, barcode at dot 80, row 22: zbar reads \"A+1\" with a "
            "pair outside the full-ASCII table, ZXing reads nothing\n");
}

TEST(PreviewBinaryTest, BarcodesWithoutAQuietZoneAreNamedInOneWarningAndNotCounted) {
  // Two barcodes a row with no margin: ZXing reads the second, which has paper after it, zbar
  // neither. Neither reading counts: nothing was read, and the decoders do not disagree.
  test::TempDir dir;
  test::WriteFile(dir / "data.txt", "**********\r\nA1\r\nB2\r\n");
  test::WriteFile(dir / "rows.prn", Keldo(dir, {"Fdata.txt", "N4", "K0", "R2"}));
  const auto result = Preview(dir, {"--decode", "--no-pages", "rows.prn"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "keldo-preview: warning: page 1, barcodes at dots 0-532, row 22: without Code 39's "
            "quiet zone (ten narrow elements) between them, not counted (read there: \"B2\")\n"
            "keldo-preview: no barcode read\n");
  // Beside a barcode that reads, the exit status is that of what was read.
  test::WriteFile(dir / "data.txt", "**********\r\nA1\r\nB2\r\nC3\r\n");
  test::WriteFile(dir / "three.prn", Keldo(dir, {"Fdata.txt", "N4", "K0", "R2"}));
  const auto three = Preview(dir, {"--decode", "--no-pages", "three.prn"});
  EXPECT_EQ(three.status, 0);
  EXPECT_EQ(three.out, "1: C3\n");
}

TEST(PreviewBinaryTest, ABarcodeRunningToTheCarriagesRightEdgeIsNamedAndNotCounted) {
  // Nothing is printed past the carriage's 13.6 inches: this barcode at 160 dots an inch runs
  // past it, what is printed of it ends in the carriage's last column, with no quiet zone after
  // it (zbar reads it, ZXing does not). The same at ESC/P's 180 dots an inch ends before the
  // edge and reads.
  test::TempDir dir;
  const std::string data = "DABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  const std::string edge_stream = Keldo(dir, {data, "N4", "K1", "E0"});
  test::WriteFile(dir / "edge.prn", edge_stream);
  test::WriteFile(dir / "both.prn", Keldo(dir, {"D42"}) + edge_stream);
  test::WriteFile(dir / "fits.prn", Keldo(dir, {data, "N4", "K1", "E1"}));
  const std::string not_counted =
      "keldo-preview: warning: byte 2691: printing past the right edge of the carriage dropped\n"
      "keldo-preview: warning: page 1, barcode at dot 13, row 22: runs to the carriage's right "
      "edge, past which nothing is printed: without Code 39's quiet zone on its right, not "
      "counted (read there: \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\")\n";
  const auto edge = Preview(dir, {"--decode", "--no-pages", "edge.prn"});
  EXPECT_EQ(edge.status, 1);
  EXPECT_EQ(edge.out, "");
  EXPECT_EQ(edge.err, not_counted + "keldo-preview: no barcode read\n");
  // Beside a barcode that reads, the exit status is that of what was read.
  const auto both = Preview(dir, {"--decode", "--no-pages", "both.prn"});
  EXPECT_EQ(both.status, 0);
  EXPECT_EQ(both.out, "1: 42\n");
  const auto fits = Preview(dir, {"--decode", "--no-pages", "fits.prn"});
  EXPECT_EQ(fits.status, 0) << fits.err;
  EXPECT_EQ(fits.out, "1: ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\n");
}

TEST(PreviewBinaryTest, AMissingFontIsNamedWithItsPackages) {
  // fontconfig with no fonts at all, and with only a Latin family, which it offers silently in
  // place of any other: keldo-preview takes neither and names the packages it needs.
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu";
  if (!std::filesystem::is_directory(dejavu)) GTEST_SKIP() << dejavu << " is not installed";
  test::TempDir dir;
  test::WriteFile(dir / "keldo.prn", test::kSetupPcpr + "A");
  for (const std::string& fonts : {std::string(), "<dir>" + dejavu + "</dir>"}) {
    SCOPED_TRACE(fonts);
    test::WriteFile(dir / "fonts.conf", "<?xml version=\"1.0\"?><fontconfig>" + fonts +
                                            "<cachedir>" + (dir / "cache") +
                                            "</cachedir></fontconfig>\n");
    const auto result = Preview(dir, {}, {"FONTCONFIG_FILE=" + (dir / "fonts.conf")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "keldo-preview: no font for the text of the pages: install the Debian package "
              "fonts-ipafont-gothic (IPAGothic) or fonts-noto-cjk (Noto Sans Mono CJK JP)\n");
  }
  // Reading the barcodes alone draws no text: it needs no font.
  test::WriteFile(dir / "fonts.conf", "<?xml version=\"1.0\"?><fontconfig><cachedir>" +
                                          (dir / "cache") + "</cachedir></fontconfig>\n");
  test::WriteFile(dir / "bars.prn", Keldo(dir, {"D42", "S1"}));
  const auto result = Preview(dir, {"--decode", "--no-pages", "bars.prn"},
                              {"FONTCONFIG_FILE=" + (dir / "fonts.conf")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "1: 42\n");
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace keldo
