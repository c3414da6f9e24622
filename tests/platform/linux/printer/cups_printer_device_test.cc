#include "platform/linux/printer/cups_printer_device.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/linux/printer/ipp_jobs.h"
#include "platform/linux/printer/loopback_listener.h"
#include "platform/linux/printer/private_cups_server.h"
#include "platform/run_error.h"
#include "platform/step_boundary.h"
#include "printer/system_printer.h"
#include "support/bytes.h"
#include "support/error_number.h"
#include "support/memory_platform.h"
#include "support/scripted_steps.h"

namespace keldo {
namespace {

using test::ErrorNumberOf;

QuietStepBoundary quiet;

// A scheduler address on which nothing answers: the device cannot reach CUPS.
TEST(CupsPrinterDevice, ASchedulerThatDoesNotAnswerIsNoAnswer) {
  test::ClosedLoopbackPort closed;
  const std::string server = "127.0.0.1:" + std::to_string(closed.port());
  cupsSetServer(server.c_str());
  for (const char* queue : {"q", ""}) {
    CupsPrinterDevice device(queue, quiet);
    EXPECT_EQ(ErrorNumberOf([&] { device.Open(); }), error::kDeviceTimeout) << "queue " << queue;
    device.CloseWithin();
  }
  cupsSetServer(nullptr);
}

// Against a scheduler of the test's own, with raw queues that print to files.
class CupsServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.missing().empty()) GTEST_SKIP() << server_.missing();
    ASSERT_TRUE(server_.Start()) << server_.failure();
    address_ = server_.Address();
    cupsSetServer(address_.c_str());
    // The default destination is the scheduler's, not one named in the environment.
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    ASSERT_TRUE(server_.AddRawQueue("keldo"));
  }
  void TearDown() override { cupsSetServer(nullptr); }

  // A run's stream: set-up, a line holding every byte value, its line end.
  static std::string RunBytes() {
    std::string line;
    for (int i = 0; i < 256; ++i) line.push_back(static_cast<char>(i));
    return test::Hex("1B 63 31") + line + "\r\n";
  }

  test::PrivateCupsServer server_;
  std::string address_;
};

TEST_F(CupsServerTest, TheQueuePrintsExactlyTheBytesOfTheRun) {
  CupsPrinterDevice device("keldo", quiet);
  device.Open();
  test::WriteTo(device, test::Hex("1B 63 31"));
  test::WriteTo(device, RunBytes().substr(3));
  test::WriteTo(device, "last", PrinterDevice::Push::kForClose);
  device.CloseWithin();
  EXPECT_TRUE(test::SameBytes(RunBytes() + "last", server_.Output("keldo")));
}

TEST_F(CupsServerTest, AStopInTheMiddleOfAWriteKeepsTheRestForTheClose) {
  test::ScriptedSteps steps = test::AbortOnce();
  CupsPrinterDevice device("keldo", steps);
  SystemPrinter output(device);
  std::string line;
  while (line.size() < 300000) line += RunBytes();  // several parts: a boundary between two
  output.Write(line);
  EXPECT_THROW(output.WriteOut(), RunStop);
  output.Close();
  EXPECT_TRUE(test::SameBytes(line, server_.Output("keldo")));
}

// A run that ends by a stop cancels its job: the scheduler prints nothing of it.
TEST_F(CupsServerTest, AStopCancelsTheJob) {
  test::ScriptedSteps steps = test::AbortOnce();
  CupsPrinterDevice device("keldo", steps);
  SystemPrinter output(device);
  std::string line;
  while (line.size() < 300000) line += RunBytes();
  output.Write(line);
  EXPECT_THROW(output.WriteOut(), RunStop);
  output.CancelJob();
  output.Close();
  EXPECT_EQ(test::EndStates("ipp://" + address_ + "/printers/keldo"),
            std::vector<int>{IPP_JSTATE_CANCELED});
  EXPECT_EQ(server_.Output("keldo"), "");
}

TEST_F(CupsServerTest, CupsAloneIsTheDefaultDestination) {
  ASSERT_TRUE(server_.AddRawQueue("other"));
  ASSERT_TRUE(server_.SetDefault("keldo"));
  CupsPrinterDevice device("", quiet);
  device.Open();
  test::WriteTo(device, RunBytes());
  device.Finish();  // a normal end finishes the document, then the close has nothing left
  device.CloseWithin();
  EXPECT_TRUE(test::SameBytes(RunBytes(), server_.Output("keldo")));
  EXPECT_EQ(server_.Output("other"), "");
}

TEST_F(CupsServerTest, AQueueThatDoesNotExistIsNotReady) {
  CupsPrinterDevice device("nosuchqueue", quiet);
  EXPECT_EQ(ErrorNumberOf([&] { device.Open(); }), error::kDeviceUnavailable);
  device.CloseWithin();
}

// What the detail line says: the queue named does not exist, or there is no default at all.
TEST_F(CupsServerTest, AMissingDestinationSaysWhichIsMissing) {
  const struct {
    const char* queue;
    const char* reason;
  } cases[] = {
      {"nosuchqueue", "no such CUPS destination"},
      {"",
       "no default CUPS destination (name a queue, cups:QUEUE, or set a default, "
       "lpoptions -d QUEUE)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.queue);
    CupsPrinterDevice device(c.queue, quiet);
    try {
      device.Open();
      ADD_FAILURE() << "opened";
    } catch (const RunError& failure) {
      EXPECT_EQ(failure.number(), error::kDeviceUnavailable);
      EXPECT_EQ(failure.failing_step(), Step::kPrinterNoSuchDestination);
      EXPECT_EQ(failure.detail(), c.reason);
    }
    device.CloseWithin();
  }
}

TEST_F(CupsServerTest, NoDefaultDestinationIsNotReady) {
  CupsPrinterDevice device("", quiet);
  EXPECT_EQ(ErrorNumberOf([&] { device.Open(); }), error::kDeviceUnavailable);
}

TEST_F(CupsServerTest, AQueueThatRefusesJobsIsAnIoError) {
  ASSERT_TRUE(server_.Reject("keldo"));
  CupsPrinterDevice device("keldo", quiet);
  EXPECT_EQ(ErrorNumberOf([&] { device.Open(); }), error::kDeviceIoError);
  device.CloseWithin();
}

}  // namespace
}  // namespace keldo
