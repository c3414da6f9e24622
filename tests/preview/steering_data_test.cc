// Data that would steer the printer, printed by the keldo program and read back by keldo-preview
// from the printer's bytes: a form feed, ESC @ and an ESC or FS at the end of a datum leave one
// page whose bars read as the data, in both command sets, with full ASCII on and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace keldo {
namespace {

struct Case {
  std::vector<std::string> switches;
  std::string data_file;  // data.txt, when the switches name it
  const char* code39;     // KELDO_CODE39
  std::string decoded;    // what keldo-preview --decode prints
};

TEST(SteeringDataTest, OnePageWhoseBarsReadAsTheData) {
  const std::string separator = "**********\r\n";
  const Case cases[] = {
      {{"Fdata.txt"},
       separator + "A\x0C"
                   "B\r\n",
       "",
       "1: AB\n"},
      {{"Fdata.txt", "E1"},
       separator + "A\x0C"
                   "B\r\n",
       "",
       "1: AB\n"},
      {{"Fdata.txt"},
       separator + "A\x0C"
                   "B\r\n",
       "full-ascii",
       "1: A\\x0CB\n"},
      {{"Fdata.txt", "E1"},
       separator + "A\x0C"
                   "B\r\n",
       "full-ascii",
       "1: A\\x0CB\n"},
      {{"Fdata.txt", "E1"}, separator + "\"\x1B@A\"\r\n", "full-ascii", "1: \\x1B@A\n"},
      {{"Fdata.txt", "E1"}, separator + "12\x0C\r\n", "", "1: 12\n"},
      // An ESC or FS as the last byte took the line end with it: the first bar line came late.
      {{"DA\x1B", "H2"}, "", "", "1: A\n"},
      {{"DA\x1B", "H2", "E1"}, "", "", "1: A\n"},
      {{"DA\x1C", "H2"}, "", "full-ascii", "1: A\\x1C\n"},
      {{"DA\x1C", "H2", "E1"}, "", "full-ascii", "1: A\\x1C\n"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switches.front() + " " + c.code39 + " " + c.data_file);
    test::WriteFile(dir / "data.txt", c.data_file);
    const auto printed = test::RunProcess(
        KELDO_BINARY, c.switches,
        {"KELDO_PRN=" + (dir / "job.prn"),
         "KELDO_PORT=", "KELDO_CHECK=", std::string("KELDO_CODE39=") + c.code39, "LC_ALL=C.UTF-8"},
        dir.path());
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.err.find("control bytes printed as blanks in the text line"),
              std::string::npos)
        << printed.err;
    std::vector<std::string> args = {"--decode", "--no-pages", "job.prn"};
    if (*c.code39 != '\0') args.insert(args.begin(), "--full-ascii");
    const auto read = test::RunProcess(KELDO_PREVIEW_BINARY, args, {}, dir.path());
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, c.decoded);
    EXPECT_EQ(read.err, "");
  }
}

}  // namespace
}  // namespace keldo
