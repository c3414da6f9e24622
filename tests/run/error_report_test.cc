/*
 * Checks the text that a failed run reports and the way an error gathers the names of what it
 * concerns. A RunError carries a number, a failing step and an optional detail: the number chooses
 * the message, the step chooses the module line, and the detail becomes a last line. Subjects are
 * put in front of the detail while the error travels outwards.
 */
#include "run/error_report.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/text_encoding.h"

namespace keldo {
namespace {

TEST(ErrorReportTest, TheFixedLayoutThenTheDetailLine) {
  RunError failure(27, Step::kPrinterWrite, "No space left on device");
  // The report is in Shift JIS, so it is converted before being compared with the UTF-8 literals
  // of this source.
  EXPECT_EQ(Utf8FromSjis(ErrorReport(failure)),
            "\n用紙がありません(ERR=27)\nmodule=PLATFORM at address 0005:0520\n"
            "keldo: No space left on device\n");
  failure.AddSubject("/dev/full");
  EXPECT_TRUE(failure.has_subject());
  const std::string report = ErrorReport(failure);
  EXPECT_EQ(report.substr(report.find("keldo:")), "keldo: /dev/full: No space left on device\n");
  // Without a detail, the fixed layout alone.
  EXPECT_EQ(Utf8FromSjis(ErrorReport(RunError(6, Step::kIntegerValue))),
            "\n計算結果がオーバーフローしました(ERR=6)\nmodule=SETTINGS at address 0002:0110\n");
}

TEST(ErrorReportTest, EachFailingStepHasItsOwnAddress) {
  std::set<std::string> addresses;
  for (const StepAddress& entry : kStepAddresses) {
    const std::string report = ErrorReport(RunError(5, entry.step));
    const std::size_t at = report.find("module=");
    ASSERT_NE(at, std::string::npos);
    // These errors have no detail, so the rest of the report from here on is the module line and
    // its line end: 7 + 8 + 12 + 9 + 1 = 37 bytes.
    const std::string address = report.substr(at);
    // eight characters of module name, then SSSS:OOOO in upper-case hexadecimal
    EXPECT_EQ(address.size(), 7u + 8 + 12 + 9 + 1) << address;
    // The second member of insert's result is false when the address is already in the set.
    EXPECT_TRUE(addresses.insert(address).second) << "used twice: " << address;
  }
}

TEST(ErrorReportTest, EachModuleIsNamedInEightCharacters) {
  struct Case {
    Step step;
    const char* line;
  };
  const Case cases[] = {
      {Step::kMemory, "module=RUNCTRL  at address 0001:0610"},
      {Step::kIntegerValue, "module=SETTINGS at address 0002:0110"},
      {Step::kNarrowWidth, "module=BARCODE  at address 0003:0302"},
      {Step::kFieldWidth, "module=PRINTER  at address 0004:0410"},
      {Step::kPrinterOpen, "module=PLATFORM at address 0005:0510"},
  };
  for (const Case& c : cases) {
    const std::string report = ErrorReport(RunError(5, c.step));
    EXPECT_NE(report.find(std::string("\n") + c.line + "\n"), std::string::npos) << report;
  }
  // A value-initialised Module falls back to the program's name, padded to eight like the others.
  EXPECT_EQ(NameOf(Module{}), "KELDO   ");
}

TEST(ErrorReportTest, ConcerningNamesWhatFailedFromTheOutside) {
  try {
    // The inner call adds its subject first and the outer one then goes in front, giving file,
    // line, reason.
    Concerning([] { return std::string("data.txt"); },
               [] {
                 Concerning([] { return std::string("line 3"); },
                            [] { throw RunError(62, Step::kReadItemEnd, "the file ends"); });
               });
    // Reached only if nothing was thrown; without it the test would pass silently.
    FAIL() << "no run error";
  } catch (const RunError& failure) {
    EXPECT_EQ(failure.number(), 62);
    EXPECT_EQ(failure.detail(), "data.txt: line 3: the file ends");
  }
}

}  // namespace
}  // namespace keldo
