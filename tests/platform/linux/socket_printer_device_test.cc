#include "platform/linux/socket_printer_device.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/linux/loopback_listener.h"
#include "platform/run_error.h"
#include "platform/step_boundary.h"
#include "printer/system_printer.h"
#include "support/bytes.h"
#include "support/error_number.h"
#include "support/scripted_steps.h"

namespace keldo {
namespace {

using test::ClosedLoopbackPort;
using test::ErrorNumberOf;
using test::LoopbackListener;
using Behaviour = LoopbackListener::Behaviour;

// More than the kernel buffers of a loopback connection hold, so that a printer that reads
// nothing makes the sender wait.
const std::string kMoreThanBuffers(std::size_t{64} << 20, 'x');

// Every byte value, the line-end and end-of-file bytes among them.
std::string EveryByte() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

class SocketPrinterTest : public ::testing::TestWithParam<int> {};

TEST_P(SocketPrinterTest, ThePrinterReceivesExactlyTheBytesWrittenAndTheLastOnes) {
  LoopbackListener printer(GetParam(), Behaviour::kTakeAll);
  if (!printer.ok()) GTEST_SKIP() << "no loopback address of this family";
  QuietStepBoundary steps;
  SocketPrinterDevice device(printer.Address(), steps);
  const std::string setup = test::Hex("1B 63 31");
  const std::string line = EveryByte() + std::string(std::size_t{1} << 20, '\x1A');
  const std::string crlf = "\r\n";

  device.Open();
  device.Write(setup);
  device.Write(line);
  device.Write(crlf);
  device.CloseWithin("last");
  printer.Finish();

  EXPECT_TRUE(test::SameBytes(setup + line + crlf + "last", printer.received()));
}

INSTANTIATE_TEST_SUITE_P(Loopback, SocketPrinterTest, ::testing::Values(AF_INET, AF_INET6),
                         [](const auto& info) { return info.param == AF_INET6 ? "IPv6" : "IPv4"; });

TEST(SocketPrinterDevice, DoesNotHoldBytesAcrossLines) {
  QuietStepBoundary steps;
  EXPECT_FALSE(SocketPrinterDevice("127.0.0.1", steps).BuffersAcrossLines());
}

TEST(SocketPrinterDevice, APrinterThatClosedTheConnectionIsADeviceFault) {
  LoopbackListener printer(AF_INET, Behaviour::kCloseAtOnce);
  ASSERT_TRUE(printer.ok());
  QuietStepBoundary steps;
  SocketPrinterDevice device(printer.Address(), steps);
  device.Open();
  printer.Finish();
  // The first bytes may still be taken by the kernel; the printer's reset fails a later write.
  EXPECT_EQ(ErrorNumberOf([&] {
              for (int i = 0; i < 64; ++i) device.Write(std::string(std::size_t{1} << 20, 'x'));
            }),
            error::kDeviceFault);
  device.CloseWithin({});
}

TEST(SocketPrinterDevice, NothingListeningIsNoAnswer) {
  ClosedLoopbackPort closed;
  QuietStepBoundary steps;
  SocketPrinterDevice device("127.0.0.1:" + std::to_string(closed.port()), steps);
  EXPECT_EQ(ErrorNumberOf([&] { device.Open(); }), error::kDeviceTimeout);
}

TEST(SocketPrinterDevice, AConnectThatGetsNoAnswerInTimeIsNoAnswer) {
  LoopbackListener printer(AF_INET, Behaviour::kNeverAccept);
  ASSERT_TRUE(printer.ok());
  QuietStepBoundary steps;
  SocketPrinterDevice device(printer.Address(), steps, std::chrono::milliseconds(200));
  EXPECT_EQ(ErrorNumberOf([&] { device.Open(); }), error::kDeviceTimeout);
}

class UnknownDestinationTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UnknownDestinationTest, IsNotReady) {
  QuietStepBoundary steps;
  SocketPrinterDevice device(GetParam(), steps);
  EXPECT_EQ(ErrorNumberOf([&] { device.Open(); }), error::kDeviceUnavailable);
}

// A bracketed host must be a numeric address, so these fail without asking a name server.
INSTANTIATE_TEST_SUITE_P(Addresses, UnknownDestinationTest,
                         ::testing::Values("[printer]", "[no.such.host]:9100", "", "127.0.0.1:0",
                                           "127.0.0.1:70000", "[::1"));

void NoteSignal(int) {}

TEST(SocketPrinterDevice, TheAbortKeyReachesAWriteToAPrinterThatTakesNothing) {
  LoopbackListener printer(AF_INET, Behaviour::kTakeNothing);
  ASSERT_TRUE(printer.ok());
  struct sigaction interrupting {};
  interrupting.sa_handler = NoteSignal;  // no SA_RESTART: a signal interrupts the wait
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGUSR1, &interrupting, &previous), 0);
  // The abort key has been confirmed: every step boundary ends the run.
  test::ScriptedSteps steps(1, [] { throw RunStop(RunStop::Reason::kAborted); });
  SocketPrinterDevice device(printer.Address(), steps);
  device.Open();

  std::atomic<bool> done{false};
  const pthread_t writer = ::pthread_self();
  std::thread key([&] {
    for (int i = 0; i < 500 && !done; ++i) {  // a safety bound of about ten seconds
      ::pthread_kill(writer, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  EXPECT_THROW(device.Write(kMoreThanBuffers), RunStop);
  done = true;
  key.join();
  ::sigaction(SIGUSR1, &previous, nullptr);
  device.CloseWithin({});
}

TEST(SocketPrinterDevice, AStopInTheMiddleOfAWriteKeepsTheRestForTheClose) {
  LoopbackListener printer(AF_INET, Behaviour::kTakeAll);
  ASSERT_TRUE(printer.ok());
  test::ScriptedSteps steps = test::AbortOnce();
  SocketPrinterDevice device(printer.Address(), steps);
  SystemPrinter output(device);
  std::string line(std::size_t{16} << 20, '\0');  // more than one send takes
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>(i % 251);
  output.Write(line);
  EXPECT_THROW(output.WriteOut(), RunStop);  // the boundary after the first part stops it
  output.EndLine();  // handed over after the stop: the close writes it after the rest
  output.Close();
  printer.Finish();
  EXPECT_TRUE(printer.received() == line + "\r\n")
      << printer.received().size() << " bytes of " << line.size() + 2 << ", first difference at "
      << std::mismatch(line.begin(), line.end(), printer.received().begin()).first - line.begin();
}

TEST(SocketPrinterDevice, ClosingGivesUpOnAPrinterThatTakesNothing) {
  LoopbackListener printer(AF_INET, Behaviour::kTakeNothing);
  ASSERT_TRUE(printer.ok());
  QuietStepBoundary steps;
  SocketPrinterDevice device(printer.Address(), steps);
  device.Open();
  const auto start = std::chrono::steady_clock::now();
  device.CloseWithin(kMoreThanBuffers);
  // The bounded wait is about two seconds; this bound only says that it ended.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
}  // namespace keldo
