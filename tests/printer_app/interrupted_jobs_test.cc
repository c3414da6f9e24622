#include "printer_app/interrupted_jobs.h"

#include <gtest/gtest.h>

#include <string>

namespace keldo {
namespace {

// A state file as PAPPL writes it: every value quoted, a backslash before \ and ".
std::string JobLine(const std::string& id, const std::string& name, const std::string& state) {
  return "Job id=\"" + id + "\" name=\"" + name + "\" username=\"tester\" format=\"text/plain\" " +
         "filename=\"/spool/p1-" + id + ".txt\" state=\"" + state + "\" created=\"1700000000\"\n";
}

TEST(InterruptedJobsTest, JobsLeftPrintingAreMarkedAbortedAndNoOtherLineChanges) {
  const std::string head = "DNSSDName \"keldo\"\nNextPrinterID 3\n";
  const std::string state =
      head + "<Printer name=\"labels\" id=\"1\" device-uri=\"socket://127.0.0.1:9100\">\n" +
      JobLine("1", "done", "9") + JobLine("2", "printing", "5") + JobLine("3", "waiting", "3") +
      "</Printer>\n<Printer name=\"forms \\\"B\\\"\" id=\"2\">\n" +
      // A name that holds what a state looks like, and a stopped job.
      JobLine("4", "state=\\\"5\\\"", "6") + JobLine("5", "x", "4") + "</Printer>\n";
  const EndedState ended = EndInterruptedJobs(state);
  const std::string expected =
      head + "<Printer name=\"labels\" id=\"1\" device-uri=\"socket://127.0.0.1:9100\">\n" +
      JobLine("1", "done", "9") + JobLine("2", "printing", "8") + JobLine("3", "waiting", "3") +
      "</Printer>\n<Printer name=\"forms \\\"B\\\"\" id=\"2\">\n" +
      JobLine("4", "state=\\\"5\\\"", "8") + JobLine("5", "x", "4") + "</Printer>\n";
  EXPECT_EQ(ended.text, expected);
  EXPECT_EQ(ended.jobs, (std::vector<InterruptedJob>{{"labels", 2}, {"forms \"B\"", 4}}));
  EXPECT_EQ(ended.documents, (std::vector<std::string>{"/spool/p1-2.txt", "/spool/p1-4.txt"}));
}

TEST(InterruptedJobsTest, LinesThatAreNotPapplsAreLeftAsTheyAre) {
  const std::string cases[] = {
      "",
      "Job id=\"2\" state=5\n",                   // unquoted: not written by PAPPL
      "Job id=\"x\" state=\"5\"\n",               // no job id
      "Job id=\"2\" name=\"unended state=\"5\"",  // no closing quote, no line end
      "Jobs id=\"2\" state=\"5\"\n",
  };
  for (const std::string& state : cases) {
    const EndedState ended = EndInterruptedJobs(state);
    EXPECT_EQ(ended.text, state);
    EXPECT_TRUE(ended.jobs.empty()) << state;
  }
}

}  // namespace
}  // namespace keldo
