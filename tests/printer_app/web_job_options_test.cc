/*
 * Tests how print settings chosen on a web page reach the job. They are written as NAME=VALUE
 * lines to a file named after the job's document, read back when the document's path is
 * recognised, and merged over the values the job already has. The first three tests take these
 * steps singly on strings and lists. The last runs them together on real files in a temporary
 * directory, and also checks that options files without a document are removed.
 */
#include "printer_app/web_job_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace keldo {
namespace {

// Flattens the values to NAME=VALUE strings, so that one EXPECT_EQ compares names, values and
// order and prints them readably on a failure.
std::vector<std::string> Lines(const std::vector<JobValue>& values) {
  std::vector<std::string> lines;
  for (const JobValue& value : values) lines.push_back(value.name + "=" + value.value);
  return lines;
}

TEST(WebJobOptionsTest, OnlyThePagesOwnDocumentsAreRead) {
  struct Case {
    const char* document;
    bool web;
  } cases[] = {
      {"/tmp/keldo-web-0a1b2c3d.job", true},
      {"/tmp/keldo-web-", true},
      {"/tmp/sub/keldo-web-0a1b2c3d.job", false},  // not directly in the directory
      {"/tmpx/keldo-web-0a1b2c3d.job", false},
      {"/tmp/job-1.txt", false},
      {"/var/spool/keldo-printer-app/keldo-web-1.job", false},  // an IPP job's spool file
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebDocument("/tmp", c.document), c.web) << c.document;
  // An empty directory matches nothing, although joining it to "/keldo-web-" would give a prefix
  // of this path.
  EXPECT_FALSE(IsWebDocument("", "/keldo-web-1.job"));
  EXPECT_EQ(WebOptionsPath("/tmp/keldo-web-1.job"), "/tmp/keldo-web-1.job.options");
}

TEST(WebJobOptionsTest, TheOptionsFileHoldsTheValuesAsGiven) {
  // The last value is empty on purpose: it has to come back as a name with an empty value, not be
  // dropped.
  const std::vector<JobValue> values = {
      {"keldo-bar-height", "2"}, {"keldo-check-character", "mod43"}, {"keldo-margin", ""}};
  EXPECT_EQ(Lines(WebOptionsOf(WebOptionsText(values))), Lines(values));
  // A line without a name or without = is passed over; a value may hold =.
  EXPECT_EQ(Lines(WebOptionsOf("=3\nnoequals\nkeldo-bar-height=4\nx=a=b")),
            (std::vector<std::string>{"keldo-bar-height=4", "x=a=b"}));
}

TEST(WebJobOptionsTest, ThePagesValuesWinOverThePrintersDefaults) {
  std::vector<JobValue> values = {{"keldo-bar-height", "3"}, {"keldo-narrow-width", "2"}};
  // A name already in the list gets its new value in its old position, and a new name goes to the
  // end: narrow width turns from 2 to 5 in second place, full ASCII is added third.
  MergeJobValues(values, {{"keldo-narrow-width", "5"}, {"keldo-full-ascii", "on"}});
  EXPECT_EQ(Lines(values), (std::vector<std::string>{"keldo-bar-height=3", "keldo-narrow-width=5",
                                                     "keldo-full-ascii=on"}));
}

TEST(WebJobOptionsTest, AJobReadsItsOptionsFileAndStaleFilesGo) {
  // mkdtemp overwrites the XXXXXX in this buffer, so the string must be writable and holds the
  // real directory name only after the call.
  std::string directory = (std::filesystem::temp_directory_path() / "web-job-options-XXXXXX");
  ASSERT_NE(mkdtemp(directory.data()), nullptr);
  const std::string document = directory + "/keldo-web-1.job";
  const std::string orphan = directory + "/keldo-web-2.job.options";
  std::ofstream(document) << "123\n";
  std::ofstream(WebOptionsPath(document)) << "keldo-bar-height=7\n";
  std::ofstream(orphan) << "keldo-bar-height=9\n";

  std::vector<JobValue> values = {{"keldo-bar-height", "3"}};
  AddWebJobValues(directory, document, values);
  EXPECT_EQ(Lines(values), (std::vector<std::string>{"keldo-bar-height=7"}));
  std::vector<JobValue> ipp_job = {{"keldo-bar-height", "3"}};
  AddWebJobValues(directory, directory + "/job-3.txt", ipp_job);
  EXPECT_EQ(Lines(ipp_job), (std::vector<std::string>{"keldo-bar-height=3"}));

  // Only the existence of the document decides: keldo-web-1.job was created above, so its options
  // stay, while keldo-web-2.job never was, so its options file goes.
  RemoveStaleWebOptions(directory);
  EXPECT_TRUE(std::filesystem::exists(WebOptionsPath(document)));
  EXPECT_FALSE(std::filesystem::exists(orphan));
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace keldo
