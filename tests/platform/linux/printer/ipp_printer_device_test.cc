#include "platform/linux/printer/ipp_printer_device.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/printer/ipp_jobs.h"
#include "platform/linux/printer/ipp_server_fixtures.h"
#include "platform/linux/printer/loopback_listener.h"
#include "platform/run_error.h"
#include "printer/system_printer.h"
#include "support/bytes.h"
#include "support/memory_platform.h"
#include "support/scripted_steps.h"

namespace keldo {
namespace {

QuietStepBoundary quiet;

// A run's stream: set-up, lines holding every byte value with their line ends, over several of
// the device's parts, so that a step boundary comes between two.
std::string RunBytes() {
  std::string line;
  for (int i = 0; i < 256; ++i) line.push_back(static_cast<char>(i));
  std::string bytes = test::Hex("1B 63 31");
  while (bytes.size() < 200000) bytes += line + "\r\n";
  return bytes;
}

// The run error that the call throws: its number and detail line.
struct Failure {
  int number = 0;
  std::string detail;
};
template <typename Call>
Failure FailureOf(Call call) {
  try {
    call();
  } catch (const RunError& e) {
    return {e.number(), e.detail()};
  }
  return {};
}

// A whole run's job on the device: opened, written, finished, closed.
void PrintJob(PrinterDevice& device, const std::string& bytes) {
  device.Open();
  test::WriteTo(device, bytes);
  device.Finish();
  device.CloseWithin();
}

// A job stopped in the middle of its document: the abort confirmed at the first step boundary
// of a long write, then the end of a stopped run.
void StopInTheDocument(PrinterDevice& device) {
  SystemPrinter output(device);
  output.Write(RunBytes());
  EXPECT_THROW(output.WriteOut(), RunStop);
  output.CancelJob();
  output.Close();
}

using IppEverywhereTest = test::IppEverywhereFixture;

TEST_F(IppEverywhereTest, TheJobsDocumentIsExactlyTheBytesOfTheRunInEachScheme) {
  StartPrinter();
  if (Stopped()) return;
  const std::string bytes = RunBytes();
  int job = 0;
  // The scheme has no case; ipps is the same printer over TLS.
  for (const char* scheme : {"ipp", "IPP", "ipps"}) {
    ++job;
    IppPrinterDevice device(printer_->Uri(scheme), quiet);
    PrintJob(device, bytes);
    EXPECT_TRUE(test::SameBytes(bytes, printer_->Document(job))) << scheme;
  }
  EXPECT_EQ(test::EndStates(printer_->Uri()),
            std::vector<int>(3, IPP_JSTATE_COMPLETED));  // each followed to its end
}

// Without application/vnd.cups-raw the document goes as application/octet-stream, which this
// printer, finding no format it knows in the bytes, refuses; one that lists neither refuses it as
// well. The job the printer had made for it is cancelled.
TEST_F(IppEverywhereTest, APrinterThatRefusesTheDocumentIsAnIoErrorWithItsReason) {
  for (const char* formats : {"application/octet-stream", "application/pdf"}) {
    StartPrinter({formats, "/bin/true"});
    if (Stopped()) return;
    IppPrinterDevice device(printer_->Uri(), quiet);
    const Failure failure = FailureOf([&] { PrintJob(device, RunBytes()); });
    EXPECT_EQ(failure.number, error::kDeviceIoError) << formats;
    EXPECT_TRUE(failure.detail.starts_with("the printer refused the job: ")) << failure.detail;
    EXPECT_NE(failure.detail.find("document-format"), std::string::npos) << failure.detail;
    device.CloseWithin();
    EXPECT_EQ(test::EndStates(printer_->Uri()), std::vector<int>{IPP_JSTATE_CANCELED}) << formats;
  }
}

TEST_F(IppEverywhereTest, AJobThatThePrinterAbortsIsADeviceFault) {
  StartPrinter({"application/vnd.cups-raw", "/bin/false"});
  if (Stopped()) return;
  IppPrinterDevice device(printer_->Uri(), quiet);
  const Failure failure = FailureOf([&] { PrintJob(device, RunBytes()); });
  EXPECT_EQ(failure.number, error::kDeviceFault);
  EXPECT_TRUE(failure.detail.starts_with("the printer aborted the job")) << failure.detail;
  device.CloseWithin();
  EXPECT_EQ(test::EndStates(printer_->Uri()), std::vector<int>{IPP_JSTATE_ABORTED});
}

// Against a CUPS scheduler of the test's own, whose raw queue is an IPP printer too.
using IppCupsQueueTest = test::CupsQueueFixture;

TEST_F(IppCupsQueueTest, TheQueuePrintsExactlyTheBytesOfTheRun) {
  IppPrinterDevice device(QueueUri(), quiet);
  PrintJob(device, RunBytes());
  EXPECT_TRUE(test::SameBytes(RunBytes(), server_.Output("keldo")));
  EXPECT_EQ(test::EndStates(QueueUri()), std::vector<int>{IPP_JSTATE_COMPLETED});
}

TEST_F(IppCupsQueueTest, AStopInTheDocumentCancelsTheJobAndNothingIsPrinted) {
  test::ScriptedSteps steps = test::AbortOnce();
  IppPrinterDevice device(QueueUri(), steps);
  StopInTheDocument(device);
  EXPECT_EQ(test::EndStates(QueueUri()), std::vector<int>{IPP_JSTATE_CANCELED});
  EXPECT_EQ(server_.Output("keldo"), "");
}

TEST_F(IppCupsQueueTest, EachFailureAtTheOpenIsItsPrinterError) {
  ASSERT_TRUE(server_.AddRawQueue("closed"));
  ASSERT_TRUE(server_.Reject("closed"));
  test::ClosedLoopbackPort nobody;
  const std::string no_server = "ipp://127.0.0.1:" + std::to_string(nobody.port()) + "/ipp/print";
  const struct {
    std::string uri;
    int number;
    std::string reason;
  } cases[] = {
      {QueueUri("/printers/nosuch"), error::kDeviceUnavailable, "no printer at this address"},
      {QueueUri("/printers/closed"), error::kDeviceIoError, "the printer refused the job: "},
      {no_server, error::kDeviceTimeout, "the printer does not answer"},
      {"ipp:///printers/keldo", error::kDeviceUnavailable, "not the address of an IPP printer"},
      {"ipp://127.0.0.1:99999/x", error::kDeviceUnavailable, "not the address of an IPP printer"},
  };
  for (const auto& c : cases) {
    IppPrinterDevice device(c.uri, quiet);
    const Failure failure = FailureOf([&] { device.Open(); });
    EXPECT_EQ(failure.number, c.number) << c.uri;
    EXPECT_TRUE(failure.detail.starts_with(c.reason)) << c.uri << ": " << failure.detail;
    device.CloseWithin();
  }
  EXPECT_TRUE(test::JobsAt(QueueUri("/printers/closed")).empty());
}

}  // namespace
}  // namespace keldo
