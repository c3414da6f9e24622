/*
 * Checks how a failure's report and a run's warnings become lines for a print scheduler, each line
 * carrying its own "ERROR: " or "WARNING: " prefix. The output is gathered in a string and mostly
 * compared whole, so a missing prefix, a stray line or a changed order fails. Warnings go in
 * either as finished text through Diagnostics or as a Warning made of parts. Those made of parts
 * also go through the terminal's form, which holds both forms to the same words after their
 * prefixes.
 */
#include "cups/job_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/diagnostics.h"
#include "platform/error_messages.h"
#include "platform/run_error.h"
#include "run/error_report.h"
#include "run/run_warnings.h"
#include "support/bytes.h"
#include "support/memory_platform.h"

namespace keldo {
namespace {

// Keeps what it is given, as CP932.
class KeptText final : public ErrorOutput {
 public:
  // Appends, so a line that is written in several pieces is still compared as one text.
  void Write(std::string_view piece) override { text += piece; }
  std::string text;
};

TEST(CupsErrorReport, EachLineOfTheReportIsAnErrorLineTheMessageFirst) {
  RunError with_detail(error::kInputPastEnd, Step::kReadItemEnd,
                       "the file ends where an item should be");
  with_detail.AddSubject("job-7: line 3");
  const RunError without_detail(error::kDivisionByZero, Step::kRowCount);
  // One failure carries a detail and a subject, the other neither, so the report is tried with and
  // without them.
  for (const RunError& failure : {with_detail, without_detail}) {
    KeptText out;
    CupsErrorReport report(out);
    report.Write(ErrorReport(failure));
    // The report's layout: a line end, the message, the address, keldo's detail line.
    std::string expected;
    // Drops the line end that opens the report; kept, it would become an "ERROR: " line with no
    // message.
    std::string rest = ErrorReport(failure).substr(1);
    // Each pass moves one line, with its line end, behind a prefix: "a\nb\n" gives "ERROR: a\n",
    // then "ERROR: b\n". The loop ends because the report closes with a line end; it must keep
    // doing so, since npos + 1 is 0 and would erase nothing.
    while (!rest.empty()) {
      expected += "ERROR: " + rest.substr(0, rest.find('\n') + 1);
      rest.erase(0, rest.find('\n') + 1);
    }
    EXPECT_EQ(out.text, expected);
    // The expected text came from ErrorReport itself, so this ties the first line to the error's
    // number independently.
    EXPECT_TRUE(out.text.starts_with("ERROR: " + ErrorMessage(failure.number()) + "\n"));
  }
}

TEST(CupsWarnings, KeldosWarningsAreWarningLinesUntilQuiet) {
  KeptText out;
  CupsWarnings warnings(out);
  test::MemoryConsole console;
  Diagnostics diagnostics(console, warnings);
  diagnostics.Warn("job-1: line 2, item 1: \"A*B\": * in the data");
  // The <= makes one call more than kDataWarningLines. That one is not shown but counted, hence
  // the "1 more warnings" line expected after Finish.
  for (std::size_t i = 0; i <= Diagnostics::kDataWarningLines; ++i) diagnostics.WarnAboutData("d");
  diagnostics.Finish();
  std::string expected = "WARNING: keldo: job-1: line 2, item 1: \"A*B\": * in the data\n";
  for (std::size_t i = 0; i < Diagnostics::kDataWarningLines; ++i) {
    expected += "WARNING: keldo: d\n";
  }
  expected += "WARNING: keldo: 1 more warnings about the data (not shown)\n";
  EXPECT_EQ(out.text, expected);

  // The same expected text is compared again below: a warning given while quiet must add nothing.
  warnings.set_quiet(true);
  diagnostics.Warn("again");
  EXPECT_EQ(out.text, expected);
}

TEST(CupsWarnings, EachFrontDoorPutsTheSamePartsInItsOwnForm) {
  Warning warning;
  warning.place = {.file = "job-1", .line = 2, .item = 1};
  // The datum is already escaped here: six characters, with a backslash in the middle and no
  // control byte. It must come out unchanged.
  warning.datum = "A\\x0CB";
  warning.words = "control bytes printed as blanks in the text line: \\x0C";
  const std::string joined =
      "job-1: line 2, item 1: \"A\\x0CB\": control bytes printed as blanks in the text line: "
      "\\x0C\n";
  KeptText terminal_out;
  TerminalWarnings terminal(terminal_out);
  terminal.Warn(warning);
  EXPECT_EQ(terminal_out.text, "keldo: warning: " + joined);
  KeptText job_out;
  CupsWarnings job(job_out);
  job.Warn(warning);
  EXPECT_EQ(job_out.text, "WARNING: keldo: " + joined);
  // Words of more than one line: the scheduler reads one message a line, each with its prefix.
  Warning two_lines;
  two_lines.words = "one\ntwo";
  // The same CupsWarnings goes on writing to job_out, so the earlier line is cleared first.
  job_out.text.clear();
  job.Warn(two_lines);
  EXPECT_EQ(job_out.text, "WARNING: keldo: one\nWARNING: keldo: two\n");
}

// The run's warnings about an item, a row and the single barcode, as each front door writes them:
// the same joined text after each one's prefix, one line even where the datum held a line end.
TEST(CupsWarnings, TheRunsWarningsInPartsAreOneLineAtEachFrontDoor) {
  const WarningPlace item = {.file = "job-1", .line = 4, .item = 2};
  // A place with a row but no line or item is written "row 3".
  const WarningPlace row = {.file = "job-1", .row = 3};
  const struct {
    Warning warning;
    std::string joined;
  } cases[] = {
      {warning::StartStopInDatum(item, "A*B"),
       "job-1: line 4, item 2: \"A*B\": * is Code 39's start/stop character: the barcode does not "
       "scan as one"},
      {warning::ControlBytesInText(item, "A\nB"),
       "job-1: line 4, item 2: \"A\\x0AB\": control bytes printed as blanks in the text line: "
       "\\x0A"},
      {warning::NoData(item),
       "job-1: line 4, item 2: the item is empty: its barcode has no data (once a run; the others "
       "are counted)"},
      {warning::QuietZone(row, 2),
       "job-1: row 3: the barcodes are closer together than Code 39's quiet zone (ten narrow "
       "elements): a scanner may not read them; K2 leaves one"},
      {warning::NoData({}), "the barcode has no data (the datum is empty)"},
  };
  for (const auto& c : cases) {
    KeptText terminal_out;
    TerminalWarnings terminal(terminal_out);
    terminal.Warn(c.warning);
    EXPECT_EQ(terminal_out.text, "keldo: warning: " + c.joined + "\n");
    KeptText job_out;
    CupsWarnings job(job_out);
    job.Warn(c.warning);
    EXPECT_EQ(job_out.text, "WARNING: keldo: " + c.joined + "\n");
  }
}

}  // namespace
}  // namespace keldo
