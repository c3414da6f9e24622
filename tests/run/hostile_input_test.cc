// The keldo program fed what a careless or hostile caller hands it: endless and huge input,
// devices and FIFOs as the data file, every byte value, extreme switches, closed descriptors.
// Each run ends with its expected status (or, for random input, with a listed one) well within a
// time limit that only catches a hang; in the Release build each run has 64 MiB of address space
// at most (more than its peak memory), so a run that needs more fails its allocation.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/error_number.h"
#include "support/process.h"

namespace keldo {
namespace {

constexpr int kAnyListed = -1;  // random input: any status keldo lists
// A run that ends by itself, or by SIGHUP, Ctrl+C or SIGTERM.
const std::set<int> kListedStatuses = [] {
  std::set<int> statuses = test::ListedStatuses();
  statuses.insert({129, 130, 143});
  return statuses;
}();
constexpr int kHangSeconds = 120;
#if defined(__SANITIZE_ADDRESS__)
constexpr rlim_t kAddressSpace = RLIM_INFINITY;  // the sanitizer's shadow memory needs terabytes
#else
constexpr rlim_t kAddressSpace = rlim_t{64} << 20;
#endif

// The program's view of a run: a working directory, arguments, some of the descriptors 0, 1 and 2
// closed, an optional SIGTERM after a delay. Standard output is thrown away, standard error kept
// (unless closed).
test::ProcessResult RunKeldo(const test::TempDir& dir, const std::vector<std::string>& args,
                             const std::vector<std::string>& env, const std::vector<int>& closed,
                             int terminate_after_ms) {
  std::vector<std::string> environment = {
      "LC_ALL=C.UTF-8",          "KELDO_PORT=",         "KELDO_PRN=", "KELDO_ESCP=",
      "KELDO_CONSOLE_ENCODING=", "KELDO_DATA_ENCODING="};
  environment.insert(environment.end(), env.begin(), env.end());
  test::ProcessOptions options;
  options.discard_stdout = true;
  options.closed = closed;
  options.address_space = kAddressSpace;
  options.terminate_after_ms = terminate_after_ms;
  options.hang_seconds = kHangSeconds;
  return test::RunProcess(KELDO_BINARY, args, environment, dir.path(), options);
}

// Big inputs are made at test time, never kept in the repository.
void WriteRepeated(const std::string& path, const std::string& head, char byte, std::size_t count) {
  std::ofstream out(path, std::ios::binary);
  out << head;
  const std::string block(1 << 20, byte);
  for (std::size_t left = count; left > 0;) {
    const std::size_t n = std::min(left, block.size());
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

std::string EveryByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    if (b != 0x1A) bytes.push_back(static_cast<char>(b));
  }
  return bytes + "\x1A";  // the Ctrl-Z last: it ends the file
}

const std::string kSeparator = "**********\r\n";

struct HostileCase {
  const char* what;
  std::function<void(const test::TempDir&)> prepare;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<int> closed;
  int terminate_after_ms;
  int status;
  const char* report;  // the message of the error report, or "" for no report
  // The printer file holds the same bytes as the same run with every descriptor open.
  bool same_printer_bytes_as_open = false;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

auto no_files = [](const test::TempDir&) {};

std::vector<std::string> ManyArguments() {
  std::vector<std::string> args(10000, "D1");
  args[0] = "H1";
  return args;
}

const HostileCase kCases[] = {
    {"a 100 MiB line",
     [](const test::TempDir& d) { WriteRepeated(d / "big.txt", kSeparator, 'A', 100 << 20); },
     {"Fbig.txt"},
     {},
     {},
     -1,
     14,
     "文字領域が足りません(ERR=14)"},
    {"/dev/zero as the data file",
     no_files,
     {"F/dev/zero"},
     {},
     {},
     -1,
     14,
     "文字領域が足りません(ERR=14)"},
    {"/dev/zero as a CSV file",
     no_files,
     {"F/dev/zero"},
     {"KELDO_CSV_COLUMN=1"},
     {},
     -1,
     14,
     "文字領域が足りません(ERR=14)"},
    {"endless empty lines as a CSV file",
     [](const test::TempDir& d) { WriteRepeated(d / "lines.csv", "", '\n', 20 << 20); },
     {"Flines.csv"},
     {"KELDO_CSV_COLUMN=1"},
     {},
     -1,
     14,
     "文字領域が足りません(ERR=14)"},
    {"a CSV record of endless commas",
     [](const test::TempDir& d) { WriteRepeated(d / "commas.csv", "A", ',', 20 << 20); },
     {"Fcommas.csv"},
     {"KELDO_CSV_COLUMN=1"},
     {},
     -1,
     14,
     "文字領域が足りません(ERR=14)"},
    {"endless blanks as the data file",
     [](const test::TempDir& d) { WriteRepeated(d / "blanks.txt", kSeparator, ' ', 20 << 20); },
     {"Fblanks.txt"},
     {},
     {},
     -1,
     14,
     "文字領域が足りません(ERR=14)"},
    {"/dev/urandom as the data file, then SIGTERM",
     no_files,
     {"F/dev/urandom"},
     {"KELDO_PRN=/dev/null"},
     {},
     2000,
     kAnyListed,
     nullptr},
    {"/dev/null as the data file",
     no_files,
     {"F/dev/null"},
     {},
     {},
     -1,
     62,
     "ファイルの終わりに達しました(ERR=62)"},
    {"a directory as the data file",
     [](const test::TempDir& d) { ::mkdir((d / "sub").c_str(), 0700); },
     {"Fsub"},
     {},
     {},
     -1,
     75,
     "パス名が不適切です(ERR=75)"},
    {"a FIFO with no writer as the data file, then SIGTERM",
     [](const test::TempDir& d) { ::mkfifo((d / "fifo").c_str(), 0600); },
     {"Ffifo"},
     {},
     {},
     500,
     143,
     ""},
    {"every byte value in the data",
     [](const test::TempDir& d) { test::WriteFile(d / "all.txt", kSeparator + EveryByte()); },
     {"Fall.txt"},
     {},
     {},
     -1,
     0,
     ""},
    {"every byte value but the blank in a switch",
     no_files,
     {"D" + EveryByte().substr(33, 200), "H1"},
     {},
     {},
     -1,
     0,
     ""},
    {"10,000 arguments", no_files, ManyArguments(), {}, {}, -1, 0, ""},
    {"H32767 with a short datum", no_files, {"D1", "H32767"}, {}, {}, -1, 0, ""},
    {"K32767",
     no_files,
     {"D1", "K32767"},
     {},
     {},
     -1,
     6,
     "計算結果がオーバーフローしました(ERR=6)"},
    {"N-32768",
     no_files,
     {"D1", "N-32768"},
     {},
     {},
     -1,
     6,
     "計算結果がオーバーフローしました(ERR=6)"},
    {"R32767 with long rows",
     [](const test::TempDir& d) {
       std::string rows = "R32767\r\n" + kSeparator;
       for (int i = 0; i < 600; ++i) rows += std::string(3000, 'X') + "\r\n";
       test::WriteFile(d / "rows.txt", rows);
     },
     {"Frows.txt", "H1"},
     {},
     {},
     -1,
     14,
     "文字領域が足りません(ERR=14)"},
    // No datum and a negative margin: the text field is empty, the margin is error 5.
    {"K-8 without a datum",
     no_files,
     {"K-8"},
     {"KELDO_PRN=x.prn"},
     {},
     -1,
     5,
     "引数が許される範囲ではありません(ERR=5)"},
    {"&HFFFFFFFF",
     no_files,
     {"D1", "H&HFFFFFFFF"},
     {},
     {},
     -1,
     6,
     "計算結果がオーバーフローしました(ERR=6)"},
    {"1E400", no_files, {"D1", "N1E400"}, {}, {}, -1, 6, "計算結果がオーバーフローしました(ERR=6)"},
    {"invalid UTF-8 arguments",
     no_files,
     {"D\xFF\xFE\xC3", "\x80H1", "H\xE3\x81"},
     {},
     {},
     -1,
     0,
     ""},
    // A closed descriptor is /dev/null: no file takes its number, no console or error text
    // reaches the printer.
    {"standard input closed", no_files, {"D123"}, {}, {0}, -1, 0, "", true},
    // Enough console lines to fill the console's buffer.
    {"standard output closed", no_files, {"D1", "H3000"}, {}, {1}, -1, 0, "", true},
    {"standard error closed", no_files, {"Fnosuch"}, {}, {2}, -1, 53, "", true},
    {"all three closed", no_files, {"D1", "H3000"}, {}, {0, 1, 2}, -1, 0, "", true},
};

class HostileInputTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, EndsAsExpected) {
  const HostileCase& c = GetParam();
  test::TempDir dir;
  c.prepare(dir);
  const test::ProcessResult outcome = RunKeldo(dir, c.args, c.env, c.closed, c.terminate_after_ms);
  ASSERT_FALSE(outcome.hung) << "no end within " << kHangSeconds << " s";
  // Every way out is keldo's own, a SIGTERM's included: never the default action of a signal.
  EXPECT_FALSE(outcome.signalled) << outcome.status;
  if (c.status == kAnyListed) {
    EXPECT_TRUE(kListedStatuses.contains(outcome.status)) << outcome.status << "\n" << outcome.err;
  } else {
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
  }
  if (c.report != nullptr) {
    if (*c.report == '\0') {
      EXPECT_EQ(outcome.err.find("(ERR="), std::string::npos) << outcome.err;  // warnings may stand
    } else {
      // The fixed report, after the warnings: an empty line, the message, the module line (a
      // detail line may follow).
      std::string_view report = outcome.err;
      while (report.starts_with("keldo: warning: ") && report.find('\n') != report.npos) {
        report.remove_prefix(report.find('\n') + 1);
      }
      EXPECT_TRUE(report.starts_with("\n" + std::string(c.report) + "\nmodule=")) << outcome.err;
    }
  }
  if (c.same_printer_bytes_as_open) {
    const std::string printed = test::ReadFile(dir / "keldo.prn");
    test::TempDir open_dir;
    c.prepare(open_dir);
    const test::ProcessResult open = RunKeldo(open_dir, c.args, c.env, {}, -1);
    EXPECT_EQ(open.status, outcome.status);
    EXPECT_EQ(printed, test::ReadFile(open_dir / "keldo.prn"));
    EXPECT_FALSE(printed.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileInputTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace keldo
