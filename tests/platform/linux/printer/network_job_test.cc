// The keldo program with its printer on an IPP printer (ipp:, ipps:) or a CUPS queue (cups:), both
// servers of the test's own on loopback: what the job prints, how a failed job ends the run, and
// that an abort cancels the job at the server.
#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/printer/ipp_jobs.h"
#include "platform/linux/printer/ipp_server_fixtures.h"
#include "support/bytes.h"
#include "support/fixtures.h"
#include "support/process.h"

namespace keldo {
namespace {

const std::string kDataFile = std::string(KELDO_FIXTURES) + "/data_files/crlf.txt";
constexpr std::string_view kClosingMessage = "印字を終了しました。";

// keldo FFILE with the printer named (KELDO_PRN unset: the file keldo.prn) and more settings.
test::ProcessResult PrintDataFile(const test::TempDir& dir, const std::string& destination,
                                  std::vector<std::string> env = {},
                                  const test::ProcessOptions& options = {}) {
  env.push_back("KELDO_PRN=" + destination);
  env.push_back("KELDO_CONSOLE_ENCODING=UTF-8");
  return test::RunProcess(KELDO_BINARY, {"F" + kDataFile}, env, dir.path(), options);
}

// What keldo FFILE writes to keldo.prn.
std::string BytesOfTheRun() {
  test::TempDir dir;
  EXPECT_EQ(PrintDataFile(dir, "").status, 0);
  return test::ReadFile(dir / "keldo.prn");
}

bool AnyJob(const std::string& uri, bool (*test)(const test::IppJob&)) {
  const std::vector<test::IppJob> jobs = test::JobsAt(uri);
  return std::any_of(jobs.begin(), jobs.end(), test);
}

class IppEverywhereProgramTest : public test::IppEverywhereFixture {
 protected:
  test::TempDir dir_;
};

TEST_F(IppEverywhereProgramTest, TheJobPrintsExactlyWhatTheRunWritesToAFile) {
  StartPrinter();
  if (Stopped()) return;
  int job = 0;
  for (const char* scheme : {"ipp", "ipps"}) {
    const test::ProcessResult run = PrintDataFile(dir_, printer_->Uri(scheme));
    EXPECT_EQ(run.status, 0) << scheme << ": " << run.err;
    EXPECT_NE(run.out.find(kClosingMessage), std::string::npos) << scheme;
    EXPECT_TRUE(test::SameBytes(BytesOfTheRun(), printer_->Document(++job))) << scheme;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "keldo.prn"));
}

TEST_F(IppEverywhereProgramTest, ARefusedOrAbortedJobIsAPrinterErrorNamingThePrinter) {
  const struct {
    test::IppEverywherePrinter::Options printer;
    int status;
    std::string reason;
  } cases[] = {
      // Neither format keldo sends is listed: the document is refused.
      {{"application/pdf", "/bin/true"}, 57, "the printer refused the job: "},
      {{"application/vnd.cups-raw", "/bin/false"}, 25, "the printer aborted the job"},
  };
  for (const auto& c : cases) {
    StartPrinter(c.printer);
    if (Stopped()) return;
    const test::ProcessResult run = PrintDataFile(dir_, printer_->Uri());
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find("keldo: " + printer_->Uri() + ": " + c.reason), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find(kClosingMessage), std::string::npos);
  }
}

// The printer takes the document and prints it until the test lets it end; the abort comes while
// keldo waits for the end of the job.
TEST_F(IppEverywhereProgramTest, AnAbortWhileThePrinterPrintsCancelsTheJob) {
  const std::string release = dir_ / "release";
  const std::string command = dir_ / "print";
  std::ofstream(command) << "#!/bin/sh\nwhile [ ! -e '" << release << "' ]; do sleep 0.05; done\n";
  ::chmod(command.c_str(), 0755);
  StartPrinter({"application/vnd.cups-raw", command});
  if (Stopped()) return;
  test::ProcessOptions options;
  options.interrupt_when = [&] {
    return AnyJob(printer_->Uri(),
                  [](const test::IppJob& job) { return job.state == IPP_JSTATE_PROCESSING; });
  };
  const test::ProcessResult run = PrintDataFile(dir_, printer_->Uri(), {}, options);
  test::WriteFile(release, "");  // lets the printer's print command end
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_EQ(run.out.find(kClosingMessage), std::string::npos);
  EXPECT_EQ(test::EndStates(printer_->Uri()), std::vector<int>{IPP_JSTATE_CANCELED});
}

// A CUPS scheduler of the test's own, whose raw queue keldo reaches as cups:keldo and as an IPP
// printer.
class CupsQueueProgramTest : public test::CupsQueueFixture {
 protected:
  std::vector<std::string> Server() const { return {"CUPS_SERVER=" + server_.Address()}; }

  test::TempDir dir_;
};

TEST_F(CupsQueueProgramTest, AnIppJobOnTheQueuePrintsExactlyWhatTheRunWritesToAFile) {
  const test::ProcessResult run = PrintDataFile(dir_, QueueUri());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(test::SameBytes(BytesOfTheRun(), server_.Output("keldo")));
  EXPECT_EQ(test::EndStates(QueueUri()), std::vector<int>{IPP_JSTATE_COMPLETED});
}

// The data come through a FIFO that stays open, so the job is still open at the scheduler when
// the abort comes.
TEST_F(CupsQueueProgramTest, AnAbortInTheMiddleOfTheJobCancelsItAndNothingIsPrinted) {
  int job_count = 0;
  for (const std::string& destination : {std::string("cups:keldo"), QueueUri()}) {
    const std::string fifo = dir_ / ("data" + std::to_string(++job_count));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // never waits for a reader
    ASSERT_GE(writer, 0);
    const std::string data = test::Fixture("data_files/crlf.txt");
    ASSERT_EQ(::write(writer, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    test::ProcessOptions options;
    options.stdin_path = fifo;
    options.interrupt_when = [&] { return AnyJob(QueueUri(), test::Active); };
    std::vector<std::string> env = Server();
    env.push_back("KELDO_PRN=" + destination);
    const test::ProcessResult run =
        test::RunProcess(KELDO_BINARY, {"F-"}, env, dir_.path(), options);
    ::close(writer);
    EXPECT_EQ(run.status, 130) << destination << ": " << run.err;
    EXPECT_EQ(test::EndStates(QueueUri()), std::vector<int>(job_count, IPP_JSTATE_CANCELED))
        << destination;
  }
  EXPECT_EQ(server_.Output("keldo"), "");
}

}  // namespace
}  // namespace keldo
