// The Linux conventions around the old switches, on the real program: options, error lines that
// name what failed, warnings, the destinations and settings of the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/process.h"

namespace keldo {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> env;
  int status;
  std::string out_starts;  // standard output begins with this
  std::string err;         // standard error, exactly
  bool printed;            // keldo.prn was written
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ConventionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConventionsTest, StatusOutputAndPrinter) {
  const Case& c = GetParam();
  test::TempDir dir;
  std::vector<std::string> env = {"KELDO_PRN=", "KELDO_PORT=", "KELDO_CONSOLE_ENCODING=",
                                  "KELDO_DATA_ENCODING=", "KELDO_ESCP=", "LC_ALL=C.UTF-8"};
  env.insert(env.end(), c.env.begin(), c.env.end());
  const auto result = test::RunProcess(KELDO_BINARY, c.args, env, dir.path());
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.out.substr(0, c.out_starts.size()), c.out_starts);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(std::filesystem::exists(dir / "keldo.prn"), c.printed);
}

const std::string kSetUp = "プリンタの初期設定をします。\n";
const std::string kUsage = "ＫＥＬＤＯ Ver1.0 では、";

INSTANTIATE_TEST_SUITE_P(
    Options, ConventionsTest,
    ::testing::Values(
        Case{"Help", {"--help"}, {}, 0, kUsage, "", false},
        Case{"HelpAfterASwitch", {"D1", "--help"}, {}, 0, kUsage, "", false},
        Case{"Version", {"H2", "--version"}, {}, 0, "keldo 1.", "", false},
        Case{"BareDoubleDashIsPassedOver", {"--", "D1", "H0"}, {}, 0, kSetUp, "", true},
        Case{"UnknownOption", {"D1", "--hlep"}, {}, 2, "",
             "keldo: unknown option --hlep (see keldo --help)\n", false},
        Case{"OptionNamesHaveCase", {"--HELP"}, {}, 2, "",
             "keldo: unknown option --HELP (see keldo --help)\n", false},
        Case{"FirstOptionDecides", {"--bogus", "--help"}, {}, 2, "",
             "keldo: unknown option --bogus (see keldo --help)\n", false},
        Case{"OptionBytesShownSafely", {"--\x1B[2J\xFF"}, {}, 2, "",
             "keldo: unknown option --\\x1B[2J\\xFF (see keldo --help)\n", false},
        Case{"DashHIsTheSwitchH", {"-h0", "D1"}, {}, 0, kSetUp, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConventionsHelpTest, TheUsageTextThenTheLinuxSummary) {
  test::TempDir dir;
  const auto help = test::RunProcess(KELDO_BINARY, {"--help"}, {"LC_ALL=C.UTF-8"}, dir.path());
  const std::size_t summary = help.out.find("Usage: keldo [SWITCH]...");
  ASSERT_NE(summary, std::string::npos);
  EXPECT_EQ(std::count(help.out.begin(), help.out.begin() + summary, '\n'), 20);
  for (const char* part : {"KELDO_PRN", "keldo.prn", "KELDO_DATA_ENCODING", "Exit status"}) {
    EXPECT_NE(help.out.find(part, summary), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace keldo
