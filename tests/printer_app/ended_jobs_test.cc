/*
 * Pins the message for a job that ended, chosen from its document format and from whether a server
 * restart ended it. The restart counts first: with the flag set, even application/pdf gets the
 * restart text.
 */
#include "printer_app/ended_jobs.h"

#include <gtest/gtest.h>

#include <string>

#include "printer_app/print_job.h"

namespace keldo {
namespace {

TEST(EndedJobsTest, AFormatKeldoDoesNotReadIsNamedWithWhatToSend) {
  struct Case {
    const char* format;
    const char* named;
  } cases[] = {
      {"application/pdf", "not PDF documents"},
      {"application/postscript", "not PostScript documents"},
      {"image/gif", "not image/gif documents"},
  };
  for (const Case& c : cases) {
    // Compares the whole sentence, not just its start; image/gif shows that a format can also be
    // named by its plain MIME type.
    EXPECT_EQ(MessageOfEndedJob(c.format, false),
              std::string("keldo prints barcodes from data, ") + c.named + ": " KELDO_SEND_INSTEAD)
        << c.format;
  }
}

TEST(EndedJobsTest, AFormatKeldoReadsGetsNoMessageUnlessTheRestartEndedIt) {
  for (const char* format : {"application/vnd.keldo-data", "text/plain", "text/csv",
                             "application/vnd.cups-raw", "application/octet-stream"}) {
    EXPECT_EQ(MessageOfEndedJob(format, false), "") << format;
    EXPECT_TRUE(MessageOfEndedJob(format, true).starts_with("the server ended while this job"))
        << format;
  }
  EXPECT_TRUE(MessageOfEndedJob("application/pdf", true).starts_with("the server ended"));
}

}  // namespace
}  // namespace keldo
