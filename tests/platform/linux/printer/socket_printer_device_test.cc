#include "platform/linux/printer/socket_printer_device.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>

#include "platform/linux/printer/loopback_listener.h"
#include "platform/run_error.h"
#include "platform/step_boundary.h"
#include "printer/system_printer.h"
#include "support/bytes.h"
#include "support/error_number.h"
#include "support/interrupted_write.h"
#include "support/memory_platform.h"
#include "support/process.h"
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
  test::WriteTo(device, setup);
  test::WriteTo(device, line);
  test::WriteTo(device, crlf);
  test::WriteTo(device, "last", PrinterDevice::Push::kForClose);
  device.CloseWithin();
  printer.Finish();

  EXPECT_TRUE(test::SameBytes(setup + line + crlf + "last", printer.received()));
}

INSTANTIATE_TEST_SUITE_P(Loopback, SocketPrinterTest, ::testing::Values(AF_INET, AF_INET6),
                         [](const auto& info) { return info.param == AF_INET6 ? "IPv6" : "IPv4"; });

TEST(SocketPrinterDevice, APrinterThatClosedTheConnectionIsADeviceFault) {
  LoopbackListener printer(AF_INET, Behaviour::kCloseAtOnce);
  ASSERT_TRUE(printer.ok());
  QuietStepBoundary steps;
  SocketPrinterDevice device(printer.Address(), steps);
  device.Open();
  printer.Finish();
  // The first bytes may still be taken by the kernel; the printer's reset fails a later write.
  EXPECT_EQ(ErrorNumberOf([&] {
              for (int i = 0; i < 64; ++i)
                test::WriteTo(device, std::string(std::size_t{1} << 20, 'x'));
            }),
            error::kDeviceFault);
  device.CloseWithin();
}

// How a printer ends the job after keldo's end of the stream, and what the normal end makes of
// it. Every reset comes well before the wait for the printer's close runs out.
struct JobEndCase {
  const char* name;
  Behaviour behaviour;
  std::chrono::milliseconds reset_after;
  std::chrono::milliseconds job_end_wait;
  int error;  // 0: the job counts as delivered
};

void PrintTo(const JobEndCase& c, std::ostream* os) { *os << c.name; }

class JobEndTest : public ::testing::TestWithParam<JobEndCase> {};

TEST_P(JobEndTest, OnlyAnOrderlyCloseOrAQuietWaitDelivers) {
  const JobEndCase& c = GetParam();
  LoopbackListener printer(AF_INET, c.behaviour, c.reset_after);
  ASSERT_TRUE(printer.ok());
  QuietStepBoundary steps;
  SocketPrinterDevice device(printer.Address(), steps, SocketPrinterDevice::kConnectTimeout,
                             c.job_end_wait);
  const std::string job = test::Hex("1B 63 31") + "123\r\n";
  device.Open();
  test::WriteTo(device, job);
  try {
    device.Finish();
    EXPECT_EQ(c.error, 0) << "reported as delivered";
  } catch (const RunError& failure) {
    EXPECT_EQ(failure.number(), c.error);
    // The reset reaches keldo after its end of the stream: the job's end is the failing step.
    EXPECT_EQ(failure.failing_step(), Step::kPrinterJobEnd);
    EXPECT_EQ(failure.detail(), "Connection reset by peer");
  }
  device.CloseWithin();  // nothing left to do after the end
  if (c.behaviour == Behaviour::kTakeAll) {
    printer.Finish();
    EXPECT_EQ(printer.received(), job);
  }
}

using std::chrono::milliseconds;
constexpr milliseconds kNoDelay{0};
INSTANTIATE_TEST_SUITE_P(
    Loopback, JobEndTest,
    ::testing::Values(JobEndCase{"ResetAfter300ms", Behaviour::kResetAfter, milliseconds(300),
                                 SocketPrinterDevice::kJobEndWait, error::kDeviceFault},
                      JobEndCase{"ResetAfter1s", Behaviour::kResetAfter, milliseconds(1000),
                                 SocketPrinterDevice::kJobEndWait, error::kDeviceFault},
                      JobEndCase{"ResetAfter3s", Behaviour::kResetAfter, milliseconds(3000),
                                 SocketPrinterDevice::kJobEndWait, error::kDeviceFault},
                      JobEndCase{"ReadsAllAndCloses", Behaviour::kTakeAll, kNoDelay,
                                 SocketPrinterDevice::kJobEndWait, 0},
                      // Neither a close nor an error: nothing says that the job did not arrive.
                      JobEndCase{"SilentUntilTheWaitRunsOut", Behaviour::kTakeNothing, kNoDelay,
                                 milliseconds(300), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SocketPrinterDevice, TheAbortKeyReachesTheWaitForThePrintersClose) {
  LoopbackListener printer(AF_INET, Behaviour::kTakeNothing);
  ASSERT_TRUE(printer.ok());
  test::ScriptedSteps steps(3, [] { throw RunStop(RunStop::Reason::kAborted); });
  SocketPrinterDevice device(printer.Address(), steps);
  device.Open();
  test::WriteTo(device, "123");
  EXPECT_THROW(device.Finish(), RunStop);
  EXPECT_EQ(steps.checks, 3);
  device.CloseWithin();
}

TEST(SocketPrinterDevice, APrinterThatResetsIsAnErrorOfTheProgramNamingTheDestination) {
  LoopbackListener printer(AF_INET, Behaviour::kResetAfter, std::chrono::milliseconds(300));
  ASSERT_TRUE(printer.ok());
  test::TempDir dir;
  const std::string destination = "socket://" + printer.Address();
  const auto result =
      test::RunProcess(KELDO_BINARY, {"D123"},
                       {"KELDO_PRN=" + destination, "KELDO_PORT=", "LC_ALL=C.UTF-8"}, dir.path());
  EXPECT_EQ(result.status, error::kDeviceFault);
  EXPECT_EQ(result.out.find("印字を終了しました。"), std::string::npos) << result.out;
  EXPECT_EQ(result.err,
            "\nデバイスが異常です(ERR=25)\nmodule=PLATFORM at address 0005:0521\nkeldo: " +
                destination + ": Connection reset by peer\n");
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

  test::WhileInterrupted([&] { EXPECT_THROW(test::WriteTo(device, kMoreThanBuffers), RunStop); });
  ::sigaction(SIGUSR1, &previous, nullptr);
  device.CloseWithin();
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
  test::WriteTo(device, kMoreThanBuffers, PrinterDevice::Push::kForClose);
  device.CloseWithin();
  // The bounded wait is about two seconds; this bound only says that it ended.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
}  // namespace keldo

namespace keldo {
namespace {

using test::LoopbackListener;
using Clock = std::chrono::steady_clock;

// A slow printer: a reading rate of tens of kilobytes a second, through a receive buffer of a
// few kilobytes (SO_RCVBUF reads back 8192).
LoopbackListener::Pace SlowPrinter(std::size_t bytes_per_second = 32000) {
  return {bytes_per_second, 4096};
}

// A printer that takes a job up to its last bytes and those never, whatever their number. Its
// receive buffer (SO_RCVBUF reads back 4096) is below what the sender's full queue holds alone,
// so the sender's writes still go through until its last; the kernel's smallest buffer is not:
// its windows fall below the sender's segments, and the connection stalls.
LoopbackListener::Pace PrinterThatHoldsBackTheEnd() {
  LoopbackListener::Pace pace = SlowPrinter(200000);
  pace.holds_back_the_end = true;
  pace.receive_buffer = 2048;
  return pace;
}

// The most that keldo's own kernel holds: the send queue, which may pass SO_SNDBUF by one write.
constexpr std::size_t kSendQueueBytes = 4 * SocketPrinterDevice::kSendQueue;

// What a paced printer can read in `seconds`, one block of its bucket included.
std::size_t ReadableIn(const LoopbackListener::Pace& pace, double seconds) {
  return static_cast<std::size_t>(static_cast<double>(pace.bytes_per_second) * seconds) + 1024;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Waits (bounded) until the printer's stream has ended, or it has read more than `most`.
void AwaitEnd(const LoopbackListener& printer, std::size_t most) {
  const auto start = Clock::now();
  while (!printer.ended() && printer.count() <= most && SecondsSince(start) < 60) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(SocketPrinterDevice, WhatThePrinterTookIsWhatItsSideAcknowledged) {
  LoopbackListener printer(SlowPrinter());
  ASSERT_TRUE(printer.ok());
  QuietStepBoundary steps;
  SocketPrinterDevice device(printer.Address(), steps);
  device.Open();
  const std::string line(3000, 'x');
  const std::size_t window = static_cast<std::size_t>(printer.ReceiveBuffer());
  std::uint64_t written = 0;
  for (int i = 0; i < 20; ++i) {
    test::WriteTo(device, line);
    written += line.size();
    // Read around the question, so that each bound holds whatever the threads did between.
    const std::size_t read_before = printer.count();
    const std::uint64_t taken = device.BytesTaken().value();
    const std::size_t read_after = printer.count();
    EXPECT_GE(taken, read_before) << "line " << i;
    EXPECT_LE(taken, read_after + window) << "line " << i;
    EXPECT_LE(written - taken, kSendQueueBytes) << "line " << i;
  }
  device.Finish();
  EXPECT_EQ(device.BytesTaken(), written);
  printer.Finish();
  EXPECT_EQ(printer.received(), std::string(20 * line.size(), 'x'));
}

TEST(SocketPrinterDevice, AfterAStopWhatThePrinterHasNotTakenInTheBoundedWaitIsDropped) {
  const LoopbackListener::Pace pace = SlowPrinter(1000);
  LoopbackListener printer(pace);
  ASSERT_TRUE(printer.ok());
  QuietStepBoundary steps;
  SocketPrinterDevice device(printer.Address(), steps);
  device.Open();
  const std::string line(1500, 'x');
  for (int i = 0; i < 10; ++i) test::WriteTo(device, line);  // the last writes wait for room
  // What the stop left to the close: at 1 kB/s, many times what the printer can take in the
  // bounded wait's two seconds and the two queues can hold, so some is still queued at its end.
  const std::string rest(std::size_t{64} << 10, 'y');
  test::WriteTo(device, rest, PrinterDevice::Push::kForClose);
  const std::size_t at_stop = printer.count();
  const auto start = Clock::now();
  device.CloseWithin();
  const double waited = SecondsSince(start);
  const std::size_t bound =
      ReadableIn(pace, waited) + static_cast<std::size_t>(printer.ReceiveBuffer());
  AwaitEnd(printer, at_stop + bound);
  EXPECT_TRUE(printer.ended());
  EXPECT_TRUE(printer.reset()) << "the close did not reset: the kernel went on sending";
  EXPECT_LE(printer.count() - at_stop, bound) << "after " << waited << " s";
  EXPECT_LT(printer.count(), 10 * line.size() + rest.size());
}

TEST(SocketPrinterDevice, APrinterThatStopsReadingHasNotTakenTheJob) {
  LoopbackListener printer(PrinterThatHoldsBackTheEnd());
  ASSERT_TRUE(printer.ok());
  // A bound on a write that would wait: the printer takes all but the job's last bytes.
  test::ScriptedSteps steps(400, [] { throw RunStop(RunStop::Reason::kAborted); });
  SocketPrinterDevice device(printer.Address(), steps, SocketPrinterDevice::kConnectTimeout,
                             std::chrono::milliseconds(300));
  device.Open();
  // Many times what the two kernels hold: the printer reads most of it before it stops.
  test::WriteTo(device, std::string(std::size_t{64} << 10, 'x'));
  try {
    device.Finish();
    ADD_FAILURE() << "reported as delivered";
  } catch (const RunError& failure) {
    EXPECT_EQ(failure.number(), error::kDeviceTimeout);
    EXPECT_EQ(failure.failing_step(), Step::kPrinterJobEnd);
    EXPECT_NE(failure.detail().find("the job was not delivered"), std::string::npos)
        << failure.detail();
  }
  device.CloseWithin();
}

// A data file of `items` items of eight digits.
std::string DataFile(int items) {
  std::string data = "**********\r\n";
  for (int i = 0; i < items; ++i) data += std::to_string(10000000 + i) + "\r\n";
  return data;
}

TEST(SocketPrinterDevice, ASigintEndsTheJobAtThePrinterWithinTheBoundedWait) {
  const LoopbackListener::Pace pace = SlowPrinter();
  LoopbackListener printer(pace);
  ASSERT_TRUE(printer.ok());
  test::TempDir dir;
  test::WriteFile(dir / "data.txt", DataFile(3000));
  std::size_t at_abort = 0;
  Clock::time_point aborted;
  test::ProcessOptions options;
  options.discard_stdout = true;
  // No keys (standard input is no terminal): the signal is a confirmed abort.
  options.interrupt_when = [&] {
    if (printer.count() < 64 * 1024) return false;
    at_abort = printer.count();
    aborted = Clock::now();
    return true;
  };
  const auto result =
      test::RunProcess(KELDO_BINARY, {"Fdata.txt"},
                       {"KELDO_PRN=socket://" + printer.Address(), "KELDO_PORT=", "LC_ALL=C.UTF-8"},
                       dir.path(), options);
  const double waited = SecondsSince(aborted);
  EXPECT_EQ(result.status, 130) << result.err;
  // What the printer reads from the signal on: what its rate allows until the program has
  // ended, and what its own buffer held then. Nothing of the program's queue comes later.
  const std::size_t bound =
      ReadableIn(pace, waited) + static_cast<std::size_t>(printer.ReceiveBuffer());
  AwaitEnd(printer, at_abort + bound);
  EXPECT_TRUE(printer.ended());
  EXPECT_LE(printer.count() - at_abort, bound) << "the program ended " << waited << " s after";
}

TEST(SocketPrinterDevice, AJobThatThePrinterStopsTakingIsNoAnswerNotSuccess) {
  test::TempDir dir;
  test::WriteFile(dir / "data.txt", DataFile(40));
  // The printer takes the job up to its last bytes, and those never.
  LoopbackListener printer(PrinterThatHoldsBackTheEnd());
  ASSERT_TRUE(printer.ok());
  const std::string destination = "socket://" + printer.Address();
  const auto result =
      test::RunProcess(KELDO_BINARY, {"Fdata.txt"},
                       {"KELDO_PRN=" + destination, "KELDO_PORT=", "LC_ALL=C.UTF-8"}, dir.path());
  EXPECT_EQ(result.status, error::kDeviceTimeout) << result.err;
  EXPECT_EQ(result.out.find("印字を終了しました。"), std::string::npos);
  EXPECT_EQ(result.err.rfind("\nデバイスから応答がありません(ERR=24)\nmodule=PLATFORM at address "
                             "0005:0521\nkeldo: " +
                                 destination + ": the printer took none of the last ",
                             0),
            0u)
      << result.err;
  EXPECT_NE(result.err.find(" bytes of the job for 10 seconds: the job was not delivered\n"),
            std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace keldo
