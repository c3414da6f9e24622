/*
 * Tests the helpers around the preview decoder without running it: taking the decoded data out of
 * its output, building its argument list from a request, and finding its executable. Output and
 * paths are plain strings, and the search receives its file check as a function, so no file or
 * process is needed.
 */
#include "printer_app/web_preview.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace keldo {
namespace {

TEST(WebPreviewTest, TheReadingsAreTheDecodersDataLines) {
  const std::string output =
      "/tmp/keldo-preview-x/page-1.png\n"
      "1: 123\n"
      "1: A,B: C\n"
      "/tmp/keldo-preview-x/page-2.png\n"
      "2: キルド\n"
      "12: LAST";  // the last line without its line end
  // A data line is a number, a colon and a space, then the datum. Only the first ": " separates,
  // so "1: A,B: C" gives "A,B: C"; the lines naming page images are passed over.
  EXPECT_EQ(ReadingsOf(output), (std::vector<std::string>{"123", "A,B: C", "キルド", "LAST"}));
  EXPECT_TRUE(ReadingsOf("").empty());
  // Each line misses one part of the form: the number and separator, the digits, the space after
  // the colon, or a number made of digits alone.
  EXPECT_TRUE(ReadingsOf("page-1.png\n: 1\n1:2\nx1: 2\n").empty());
  EXPECT_EQ(ReadingsOf("3: \n"), (std::vector<std::string>{""}));  // an empty datum
}

TEST(WebPreviewTest, TheDecodersAreToldHowKeldoPrinted) {
  // The lists are compared whole, so the order of arguments counts too. A setting with an empty
  // value adds no argument: the first case has both KELDO_CHECK and KELDO_CODE39 but gets neither
  // --check nor --full-ascii.
  struct Case {
    bool escp;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::string> arguments;
  } cases[] = {
      {false,
       {{"KELDO_CHECK", ""}, {"KELDO_CODE39", ""}},
       {"keldo-preview", "--decode", "--pcpr", "--output=/d/page", "--", "/d/keldo.prn"}},
      {true,
       {{"KELDO_ESCP", "western"},
        {"KELDO_CHECK", "mod43"},
        {"KELDO_CODE39", "full-ascii"},
        {"KELDO_PAGE_LENGTH", "6"}},
       {"keldo-preview", "--decode", "--escp", "--check=mod43", "--full-ascii", "--page-length=6",
        "--output=/d/page", "--", "/d/keldo.prn"}},
  };
  for (const Case& c : cases) {
    PreviewRequest request;
    request.escp = c.escp;
    request.switches.settings = c.settings;
    request.preview_program = "keldo-preview";
    EXPECT_EQ(DecodeArguments(request, "/d/page", "/d/keldo.prn"), c.arguments);
  }
}

TEST(WebPreviewTest, KeldoPreviewIsFoundBesideTheProgramElseOnThePath) {
  // Makes a file check that knows just the given paths. The lambda keeps its own copy of the set,
  // since the parameter is gone once this function returns.
  const auto in = [](std::set<std::string> programs) {
    return [programs](const std::string& path) { return programs.contains(path); };
  };
  struct Case {
    std::set<std::string> programs;
    const char* directory;
    const char* path;
    const char* found;
  } cases[] = {
      {{"/opt/k/keldo-preview", "/usr/bin/keldo-preview"},
       "/opt/k",
       "/usr/bin",
       "/opt/k/keldo-preview"},
      {{"/usr/bin/keldo-preview"}, "/opt/k", "/usr/local/bin:/usr/bin", "/usr/bin/keldo-preview"},
      {{"/usr/bin/keldo-preview", "/a/keldo-preview"}, "", "::/a:/usr/bin", "/a/keldo-preview"},
      {{}, "/opt/k", "/usr/bin:/bin", ""},
      {{"keldo-preview", "/keldo-preview"}, "", "", ""},  // an empty PATH entry is not looked in
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindPreviewProgram(c.directory, c.path, in(c.programs)), c.found) << c.path;
  }
}

}  // namespace
}  // namespace keldo
