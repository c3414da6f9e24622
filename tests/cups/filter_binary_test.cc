// The filter program as CUPS starts it (filter(7) arguments, $PPD, the data file or standard
// input), against keldo itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "cups/job_messages.h"
#include "cups/print_server.h"
#include "platform/linux/terminal/linux_keyboard.h"
#include "platform/linux/terminal/signal_flags.h"
#include "platform/run_error.h"
#include "run/keyboard_step_boundary.h"
#include "support/bytes.h"
#include "support/process.h"

namespace keldo {
namespace {

const std::string kPcprPpd = KELDO_PPD_DIR "/keldo-pcpr.ppd";
const std::string kEscpPpd = KELDO_PPD_DIR "/keldo-escp.ppd";
const std::string kData = "**********\r\nABC\r\nA-1\r\n$2\r\n3.4\r\nKELDO\r\n";

struct FilterCase {
  const char* name;
  std::string ppd;  // empty: none
  const char* copies;
  const char* options;
  bool from_standard_input;
  std::vector<std::string> switches;  // keldo's, for one copy
  std::vector<std::string> env;
  int copies_printed;
  bool own_switches = false;  // the data file begins with parameter lines E1, H5, R2
};

test::ProcessResult RunFilter(const std::string& ppd, const char* copies, const char* options,
                              const std::string& file, bool from_standard_input,
                              const std::string& cwd, std::vector<std::string> env = {}) {
  std::vector<std::string> args = {"12", "user", "title", copies, options};
  if (!from_standard_input) args.push_back(file);
  test::ProcessOptions how;
  how.stdin_path = from_standard_input ? file : "/dev/null";
  env.push_back("PPD=" + ppd);
  env.push_back("TMPDIR=" + cwd);
  return test::RunProcess(KELDO_CUPS_FILTER, args, env, cwd, how);
}

TEST(FilterProgram, EachCopyIsWhatKeldoPrints) {
  const FilterCase cases[] = {
      {"pcpr file", kPcprPpd, "1", "", false, {}, {}, 1},
      {"pcpr standard input", kPcprPpd, "1", "H=2 R=3", true, {"H2", "R3"}, {}, 1},
      {"copies of a file", kPcprPpd, "2", "S=0", false, {"S0"}, {}, 2},
      {"copies of standard input",
       kEscpPpd,
       "3",
       "EscpSetup=western",
       true,
       {"E1"},
       {"KELDO_ESCP=western"},
       3},
      {"no PPD", "", "1", "N=3 K=2", true, {"N3", "K2"}, {}, 1},
      {"check character",
       kPcprPpd,
       "1",
       "CheckCharacter=mod43",
       false,
       {},
       {"KELDO_CHECK=mod43"},
       1},
      {"full ASCII", kEscpPpd, "2", "FullAscii=on", true, {"E1"}, {"KELDO_CODE39=full-ascii"}, 2},
      {"both Code 39 options, without a PPD",
       "",
       "1",
       "CheckCharacter=mod43 FullAscii=on",
       false,
       {},
       {"KELDO_CHECK=mod43", "KELDO_CODE39=full-ascii"},
       1},
      {"the Code 39 options' defaults",
       kPcprPpd,
       "1",
       "CheckCharacter=none FullAscii=off",
       false,
       {},
       {},
       1},
      {"not a count of copies", kPcprPpd, "x", "", false, {}, {}, 1},
      {"a value that would be two switches", kPcprPpd, "1", "H='2 E1'", false, {}, {}, 1},
      {"the data file's own switches win",
       kPcprPpd,
       "1",
       "H=2 R=1",
       false,
       {"H2", "R1"},
       {},
       1,
       true},
  };
  test::TempDir dir;
  const std::string file = dir / "list.txt";
  test::WriteFile(file, kData);
  const std::string with_switches = dir / "switches.txt";
  test::WriteFile(with_switches, "E1\r\nH5\r\nR2\r\n" + kData);
  for (const FilterCase& c : cases) {
    const std::string& data = c.own_switches ? with_switches : file;
    SCOPED_TRACE(c.name);
    const test::ProcessResult run =
        RunFilter(c.ppd, c.copies, c.options, data, c.from_standard_input, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    const test::KeldoRun keldo = test::RunKeldo(data, c.switches, c.env);
    EXPECT_EQ(keldo.status, 0);
    std::string expected;
    for (int i = 0; i < c.copies_printed; ++i) expected += keldo.bytes;
    EXPECT_TRUE(test::SameBytes(expected, run.out));
  }
}

// An endless stream on standard input, with copies to keep it for: the first copy's reading step
// ends it at keldo's limit, as keldo F- would.
TEST(FilterProgram, AnEndlessStreamEndsAtTheLimitOfOneItem) {
  test::TempDir dir;
  test::ProcessOptions how;
  how.stdin_path = "/dev/zero";
  const test::ProcessResult run =
      test::RunProcess(KELDO_CUPS_FILTER, {"1", "u", "t", "2", ""},
                       {"PPD=" + kPcprPpd, "TMPDIR=" + dir.path()}, dir.path(), how);
  EXPECT_EQ(run.status, 14) << run.err;
  EXPECT_TRUE(run.err.starts_with("ERROR: 文字領域が足りません(ERR=14)\nERROR: module="))
      << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // the kept copy is no file in the directory
}

// The temporary file that keeps standard input for the copies after the first is the filter's
// own: when it cannot be made, no copy is printed; when it cannot be written (a full disk, here a
// file size limit of nothing), the first copy prints whole and the others are not printed. The
// report names the folder and the system's reason, not the data file.
TEST(FilterProgram, ATemporaryFolderThatCannotKeepStandardInputIsNamedWithItsReason) {
  test::TempDir dir;
  const std::string file = dir / "list.txt";
  test::WriteFile(file, kData);
  test::WriteFile(dir / "plain", "");
  const std::string one_copy = test::RunKeldo(file, {}, {}).bytes;
  const struct {
    const char* name;
    std::string temp_dir;  // TMPDIR; empty: unset
    const char* copies;
    bool no_file_size;  // a file size limit of 0
    std::string detail;
    std::string printed;
  } cases[] = {
      {"a missing folder", dir / "none", "2", false,
       "temporary folder " + dir / "none" +
           " (TMPDIR), where standard input is kept for copy 2: No such file or directory",
       ""},
      {"a file", dir / "plain", "3", false,
       "temporary folder " + dir / "plain" +
           " (TMPDIR), where standard input is kept for copies 2 to 3: Not a directory",
       ""},
      {"a line end in its name", dir / "a\nERROR: b", "2", false,
       "temporary folder " + dir / "a\\x0AERROR: b" +
           " (TMPDIR), where standard input is kept for copy 2: No such file or directory",
       ""},
      {"a full disk", dir.path(), "3", true,
       "temporary folder " + dir.path() +
           " (TMPDIR), where standard input is kept for copies 2 to 3: File too large",
       one_copy},
      {"TMPDIR unset", "", "2", true,
       "temporary folder /tmp, where standard input is kept for copy 2: File too large", one_copy},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string limit = c.no_file_size ? "ulimit -f 0 && " : "";
    test::ProcessOptions how;
    how.stdin_path = file;
    const test::ProcessResult run = test::RunProcess(
        "/bin/sh",
        {"-c", limit + "exec \"$0\" \"$@\"", KELDO_CUPS_FILTER, "1", "u", "t", c.copies, ""},
        {"PPD=" + kPcprPpd, "TMPDIR=" + c.temp_dir}, dir.path(), how);
    EXPECT_EQ(run.status, 57);
    EXPECT_EQ(run.err,
              "ERROR: I/O デバイス に異常があります(ERR=57)\n"
              "ERROR: module=PLATFORM at address 0005:0534\n"
              "ERROR: keldo: " +
                  c.detail + "\n");
    EXPECT_TRUE(test::SameBytes(c.printed, run.out));
  }
  // The kept copies are no files in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);
}

TEST(FilterProgram, AnErrorIsItsReportAsErrorLinesAndItsExitStatus) {
  test::TempDir dir;
  const std::string file = dir / "short.txt";
  test::WriteFile(file, "A\r\nB\r\n");
  const test::ProcessResult run = RunFilter(kPcprPpd, "3", "", file, false, dir.path());
  EXPECT_EQ(run.status, 62);
  EXPECT_EQ(run.err,
            "ERROR: ファイルの終わりに達しました(ERR=62)\n"
            "ERROR: module=SETTINGS at address 0002:0230\n"
            "ERROR: keldo: " +
                file + ": line 3: the file ends before its separator line (ten asterisks)\n");
  // The set-up sent before the error, once: the copies after a failed one are not printed.
  EXPECT_TRUE(test::SameBytes(test::RunKeldo(file, {}, {}).bytes, run.out));
}

// A scheduler may be slow to read a filter's standard error, and CUPS shows "Filter failed" for
// the job when it sees the exit before the first ERROR: line: the filter ends only once its
// messages have been read. (The reader's pause gives a filter that does not wait the time to end;
// the filter waits for far longer than that.)
TEST(FilterProgram, AnErrorEndsTheFilterOnlyOnceItsMessagesAreRead) {
  test::TempDir dir;
  const std::string file = dir / "short.txt";
  test::WriteFile(file, "A\r\nB\r\n");
  test::ProcessOptions how;
  how.stderr_unread_ms = 300;
  const test::ProcessResult run =
      test::RunProcess(KELDO_CUPS_FILTER, {"12", "user", "title", "1", "", file},
                       {"PPD=" + kPcprPpd}, dir.path(), how);
  EXPECT_FALSE(run.ended_before_stderr_read);
  EXPECT_EQ(run.status, 62);
  EXPECT_TRUE(run.err.starts_with("ERROR: ファイルの終わりに達しました(ERR=62)\n")) << run.err;
}

// A Code 39 option's value that is no choice reaches keldo as it is: keldo's error for it ends
// the job, as `KELDO_CHECK=crc keldo FFILE` ends.
TEST(FilterProgram, ACode39ValueKeldoRefusesIsKeldosError) {
  test::TempDir dir;
  const std::string file = dir / "list.txt";
  test::WriteFile(file, kData);
  const struct {
    const char* option;
    const char* setting;
    const char* detail;
  } cases[] = {
      {"CheckCharacter=crc", "KELDO_CHECK=crc",
       "KELDO_CHECK=crc: names no check character (mod43)"},
      {"FullAscii=yes", "KELDO_CODE39=yes", "KELDO_CODE39=yes: names no Code 39 set (full-ascii)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const test::ProcessResult run = RunFilter(kPcprPpd, "2", c.option, file, false, dir.path());
    EXPECT_EQ(run.status, 68);
    EXPECT_TRUE(run.err.starts_with("ERROR: デバイスが準備されていません(ERR=68)\n")) << run.err;
    EXPECT_NE(run.err.find(std::string("\nERROR: keldo: ") + c.detail + "\n"), std::string::npos)
        << run.err;
    const test::KeldoRun keldo = test::RunKeldo(file, {}, {c.setting});
    EXPECT_EQ(keldo.status, 68);
    EXPECT_TRUE(test::SameBytes(keldo.bytes, run.out));
  }
}

// Standard output that takes nothing (the disk behind it full): keldo's printer error, reported
// as the job's error, with the destination named in the detail line.
TEST(FilterProgram, AFailedWriteOfThePrinterBytesIsTheJobsError) {
  test::TempDir dir;
  const std::string file = dir / "list.txt";
  test::WriteFile(file, kData);
  const std::string filter =
      std::string("exec '") + KELDO_CUPS_FILTER + "' 1 u t 2 '' '" + file + "' >/dev/full";
  const test::ProcessResult run =
      test::RunProcess("/bin/sh", {"-c", filter}, {"PPD=" + kPcprPpd}, dir.path());
  const std::string keldo = std::string("exec '") + KELDO_BINARY + "' 'F" + file + "' >/dev/full";
  const test::ProcessResult by_keldo = test::RunProcess(
      "/bin/sh", {"-c", keldo}, {"KELDO_PRN=-", "KELDO_CONSOLE_ENCODING=UTF-8"}, dir.path());
  EXPECT_EQ(run.status, 27);
  EXPECT_EQ(by_keldo.status, 27);
  // keldo's report (after its console's lines on standard error), each line an ERROR: line.
  const std::string message = "用紙がありません(ERR=27)\n";
  std::string report = by_keldo.err.substr(by_keldo.err.rfind("\n" + message) + 1);
  std::string expected;
  for (std::size_t end; (end = report.find('\n')) != std::string::npos; report.erase(0, end + 1)) {
    expected += "ERROR: " + report.substr(0, end + 1);
  }
  EXPECT_TRUE(expected.starts_with("ERROR: " + message)) << by_keldo.err;
  EXPECT_EQ(run.err, expected);
  EXPECT_NE(run.err.find("\nERROR: keldo: standard output: "), std::string::npos) << run.err;
}

// Run by hand from a terminal without a file, the filter does not wait for typed data.
TEST(FilterProgram, StandardInputThatIsATerminalIsNoData) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  test::TempDir dir;
  test::ProcessOptions how;
  how.stdin_path = ::ptsname(master);
  const test::ProcessResult run = test::RunProcess(KELDO_CUPS_FILTER, {"1", "u", "t", "1", ""},
                                                   {"PPD=" + kPcprPpd}, dir.path(), how);
  ::close(master);
  EXPECT_FALSE(run.hung);
  EXPECT_EQ(run.status, 68);
  EXPECT_TRUE(run.err.starts_with("ERROR: デバイスが準備されていません(ERR=68)\n")) << run.err;
  EXPECT_NE(run.err.find("standard input is a terminal"), std::string::npos) << run.err;
}

TEST(FilterProgram, ArgumentsOrAPpdItCannotUseAreStatusOne) {
  test::TempDir dir;
  const test::ProcessResult few = test::RunProcess(KELDO_CUPS_FILTER, {"1", "u"}, {}, dir.path());
  EXPECT_EQ(few.status, 1);
  EXPECT_EQ(few.err, "Usage: keldo-cups job user title copies options [file]\n");
  EXPECT_EQ(few.out, "");
  const test::ProcessResult bad_ppd = RunFilter(dir / "none.ppd", "1", "", "", true, dir.path());
  EXPECT_EQ(bad_ppd.status, 1);
  EXPECT_TRUE(bad_ppd.err.starts_with("ERROR: keldo-cups: " + dir / "none.ppd" + ": "))
      << bad_ppd.err;
  EXPECT_EQ(bad_ppd.out, "");
}

// The PPD's name, as the scheduler's environment gives it, is one line of the log: a line end or
// an escape in it is shown as its \\xNN.
TEST(FilterProgram, APpdThatCannotBeReadIsNamedOnItsOwnLine) {
  test::TempDir dir;
  const test::ProcessResult run =
      RunFilter(dir / "a\n\x1b[31mERROR: b.ppd", "1", "", "", true, dir.path());
  EXPECT_EQ(run.status, 1);
  const std::string shown = "ERROR: keldo-cups: " + dir / "a\\x0A\\x1B[31mERROR: b.ppd: ";
  EXPECT_TRUE(run.err.starts_with(shown)) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(FilterProgram, AnOptionPassedOverIsAWarningLine) {
  test::TempDir dir;
  const std::string file = dir / "list.txt";
  test::WriteFile(file, kData);
  const test::ProcessResult run = RunFilter(kPcprPpd, "1", "H=tall", file, false, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "WARNING: keldo-cups: option H=tall is not a whole number: the queue's "
            "default 3\n");
  EXPECT_TRUE(test::SameBytes(test::RunKeldo(file, {}, {}).bytes, run.out));
}

// The queue's options are the job's settings: keldo's settings in the filter's own environment
// change nothing, not even where the queue gives no option for them (here, no PPD at all).
TEST(FilterProgram, KeldosSettingsInTheEnvironmentChangeNothing) {
  test::TempDir dir;
  const std::string file = dir / "list.txt";
  test::WriteFile(file, kData);
  const test::ProcessResult plain = RunFilter("", "1", "", file, false, dir.path());
  ASSERT_EQ(plain.status, 0);
  const test::ProcessResult set =
      RunFilter("", "1", "", file, false, dir.path(),
                {"KELDO_CHECK=mod43", "KELDO_CODE39=full-ascii", "KELDO_ROW_PITCH=1in"});
  EXPECT_EQ(set.status, 0);
  EXPECT_EQ(set.err, plain.err);
  EXPECT_TRUE(test::SameBytes(plain.out, set.out));
}

// Nobody answers in a job: a SIGINT is a confirmed abort, a SIGTERM (a cancelled job) the end of
// the run, and no key is ever read.
TEST(JobKeyboard, SignalsEndTheRunWithoutAQuestionAnswered) {
  signal_flags::Install();
  JobConsole console;
  SignalsOnlyKeyboard keyboard;
  KeyboardStepBoundary steps(console, keyboard);
  struct Case {
    int signal;
    RunStop::Reason reason;
  };
  for (const Case c :
       {Case{SIGINT, RunStop::Reason::kAborted}, Case{SIGTERM, RunStop::Reason::kTerminated}}) {
    std::raise(c.signal);
    try {
      steps.Check();
      ADD_FAILURE() << "no stop after signal " << c.signal;
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.reason(), c.reason);
    }
  }
  EXPECT_EQ(keyboard.ReadKey().kind, KeyboardInput::Kind::kEnd);
  bool ready = false;
  EXPECT_EQ(keyboard.ReadLine([&] { ready = true; }).kind, KeyboardInput::Kind::kEnd);
  EXPECT_TRUE(ready);
  EXPECT_FALSE(keyboard.EventPending());
}

}  // namespace
}  // namespace keldo
