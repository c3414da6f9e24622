// keldo-preview run as a user runs it: arguments, page files, what --decode prints, exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/printer_bytes.h"
#include "support/process.h"

namespace keldo {
namespace {

test::ProcessResult Preview(const test::TempDir& dir, const std::vector<std::string>& args) {
  return test::RunProcess(KELDO_PREVIEW_BINARY, args, {}, dir.path());
}

std::string Keldo(const test::TempDir& dir, const std::vector<std::string>& switches) {
  const auto result = test::RunProcess(
      KELDO_BINARY, switches, {"KELDO_PRN=" + (dir / "out.prn"), "KELDO_PORT="}, dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
  return test::ReadFile(dir / "out.prn");
}

TEST(PreviewBinaryTest, DecodePrintsEachPageAndTheBarcodesOnIt) {
  test::TempDir dir;
  // Two runs of keldo one after the other, then a form feed and a third on the next page.
  const std::string stream =
      Keldo(dir, {"D123"}) + Keldo(dir, {"DABC", "N1"}) + "\f" + Keldo(dir, {"D-$%", "N3"});
  test::WriteFile(dir / "job.prn", stream);
  const auto result = Preview(dir, {"--decode", "job.prn"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "job-1.png\n1: 123\n1: ABC\njob-2.png\n2: -$%\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "job-2.png"));
}

TEST(PreviewBinaryTest, WritesKeldoPrnToThePrefixGiven) {
  test::TempDir dir;
  test::WriteFile(dir / "keldo.prn", Keldo(dir, {"D42", "E1"}));
  const auto result = Preview(dir, {"-o", "page", "--decode"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "page-1.png\n1: 42\n");
  EXPECT_EQ(result.err, "");
}

TEST(PreviewBinaryTest, ExitStatusAndMessages) {
  test::TempDir dir;
  test::WriteFile(dir / "text.prn", test::kSetupPcpr + "NO BARS\r\n\x1Bz");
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
       "keldo-preview: warning: byte 18: unknown command ESC 7A skipped\n"
       "keldo-preview: no barcode read\n"},
      {{"text.prn"}, 0, "text-1.png\n", "keldo-preview: warning: byte 18"},
      {{"missing.prn"},
       2,
       "",
       "keldo-preview: cannot read missing.prn: No such file or directory\n"},
      {{"."}, 2, "", "keldo-preview: cannot read .: Is a directory\n"},
      {{"--colour"}, 2, "", "keldo-preview: unknown option --colour\nusage: keldo-preview"},
      {{"a.prn", "b.prn"}, 2, "", "keldo-preview: only one FILE may be given, not also b.prn\n"},
      {{"-o"}, 2, "", "keldo-preview: -o needs a PREFIX\n"},
      {{"-o", "no/such/dir/p", "text.prn"},
       2,
       "",
       "keldo-preview: warning: byte 18: unknown command ESC 7A skipped\n"
       "keldo-preview: cannot write no/such/dir/p-1.png: No such file or directory\n"},
      {{"-"}, 0, "keldo-1.png\n", ""},  // empty standard input: one blank page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const auto result = Preview(dir, c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err.substr(0, c.err_start.size()), c.err_start);
  }
}

TEST(PreviewBinaryTest, HelpNamesTheUsage) {
  test::TempDir dir;
  const auto result = Preview(dir, {"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.rfind("usage: keldo-preview [--decode]", 0), 0u) << result.out;
}

}  // namespace
}  // namespace keldo
