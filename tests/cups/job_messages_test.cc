#include "cups/job_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/diagnostics.h"
#include "platform/error_messages.h"
#include "platform/run_error.h"
#include "run/error_report.h"
#include "support/bytes.h"
#include "support/memory_platform.h"

namespace keldo {
namespace {

// Keeps what it is given, as CP932.
class KeptText final : public ErrorOutput {
 public:
  void Write(std::string_view piece) override { text += piece; }
  std::string text;
};

TEST(CupsErrorReport, EachLineOfTheReportIsAnErrorLineTheMessageFirst) {
  RunError with_detail(error::kInputPastEnd, Step::kReadItemEnd,
                       "the file ends where an item should be");
  with_detail.AddSubject("job-7: line 3");
  const RunError without_detail(error::kDivisionByZero, Step::kRowCount);
  for (const RunError& failure : {with_detail, without_detail}) {
    KeptText out;
    CupsErrorReport report(out);
    report.Write(ErrorReport(failure));
    // The report's layout: a line end, the message, the address, keldo's detail line.
    std::string expected;
    std::string rest = ErrorReport(failure).substr(1);
    while (!rest.empty()) {
      expected += "ERROR: " + rest.substr(0, rest.find('\n') + 1);
      rest.erase(0, rest.find('\n') + 1);
    }
    EXPECT_EQ(out.text, expected);
    EXPECT_TRUE(out.text.starts_with("ERROR: " + ErrorMessage(failure.number()) + "\n"));
  }
}

TEST(CupsWarnings, KeldosWarningsAreWarningLinesUntilQuiet) {
  KeptText out;
  CupsWarnings warnings(out);
  test::MemoryConsole console;
  Diagnostics diagnostics(console, warnings);
  diagnostics.Warn("job-1: line 2, item 1: \"A*B\": * in the data");
  for (std::size_t i = 0; i <= Diagnostics::kDataWarningLines; ++i) diagnostics.WarnAboutData("d");
  diagnostics.Finish();
  std::string expected = "WARNING: keldo: job-1: line 2, item 1: \"A*B\": * in the data\n";
  for (std::size_t i = 0; i < Diagnostics::kDataWarningLines; ++i) {
    expected += "WARNING: keldo: d\n";
  }
  expected += "WARNING: keldo: 1 more warnings about the data (not shown)\n";
  EXPECT_EQ(out.text, expected);

  warnings.set_quiet(true);
  diagnostics.Warn("again");
  EXPECT_EQ(out.text, expected);
}

}  // namespace
}  // namespace keldo
