#include "platform/linux/printer/file_printer_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <ostream>
#include <span>
#include <string>
#include <thread>

#include "platform/run_error.h"
#include "printer/system_printer.h"
#include "support/error_number.h"
#include "support/interrupted_write.h"
#include "support/memory_platform.h"
#include "support/printer_bytes.h"
#include "support/process.h"
#include "support/scripted_steps.h"

namespace keldo {
namespace {

class FilePrinterDeviceTest : public ::testing::Test {
 protected:
  static int ErrorOf(const std::string& path, std::string_view bytes = "x") {
    QuietStepBoundary steps;
    FilePrinterDevice device(path, steps);
    return test::ErrorNumberOf([&] {
      device.Open();
      test::WriteTo(device, bytes);
      device.CloseWithin();
    });
  }

  test::TempDir temp_;
  const std::string& dir_ = temp_.path();
};

TEST_F(FilePrinterDeviceTest, ARegularFileIsCreatedOrTruncatedAndGetsEveryByte) {
  const std::string path = dir_ + "/out.prn";
  { std::ofstream(path) << "old content that is longer"; }
  QuietStepBoundary steps;
  FilePrinterDevice device(path, steps);
  device.Open();
  const std::string bytes("\x1B\0\r\n\x1A\xFF", 6);
  test::WriteTo(device, bytes);
  EXPECT_EQ(test::ReadFile(path), "");  // a line waits for the file's block
  test::WriteTo(device, "end", PrinterDevice::Push::kForClose);
  device.CloseWithin();
  EXPECT_EQ(test::ReadFile(path), bytes + "end");
}

TEST_F(FilePrinterDeviceTest, ACharacterDeviceIsWrittenAsItIs) {
  QuietStepBoundary steps;
  FilePrinterDevice device("/dev/null", steps);
  device.Open();
  test::WriteTo(device, "abc");
  device.CloseWithin();
  // A line reaches a device at once: a device error shows at the write itself.
  FilePrinterDevice full("/dev/full", steps);
  full.Open();
  EXPECT_EQ(test::ErrorNumberOf([&] { test::WriteTo(full, "abc"); }), 27);
  full.CloseWithin();
}

TEST_F(FilePrinterDeviceTest, SystemErrorsBecomePrinterMessages) {
  EXPECT_EQ(ErrorOf("/dev/full"), 27);                         // ENOSPC: out of paper
  EXPECT_EQ(ErrorOf(dir_ + "/missing/out.prn"), 68);           // ENOENT at open
  EXPECT_EQ(ErrorOf(dir_), 68);                                // EISDIR
  EXPECT_EQ(ErrorOf(dir_ + "/" + std::string(300, 'n')), 68);  // ENAMETOOLONG
  // A running executable cannot be opened for writing (ETXTBSY), even by root.
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_EQ(ErrorOf(self), 70);
}

using test::ScriptedSteps;

TEST_F(FilePrinterDeviceTest, AFifoWithoutAReaderIsWaitedForAtStepBoundaries) {
  const std::string path = dir_ + "/fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  ScriptedSteps steps(3, [] { throw RunStop(RunStop::Reason::kAborted); });
  FilePrinterDevice device(path, steps);
  EXPECT_THROW(device.Open(), RunStop);  // the abort key reaches an open that waits
  EXPECT_EQ(steps.checks, 3);
}

TEST_F(FilePrinterDeviceTest, AFullFifoIsWaitedForAtStepBoundariesAndGetsEveryByte) {
  const std::string path = dir_ + "/fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string received;
  auto drain = [&] {
    char buffer[65536];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
  };
  ScriptedSteps steps(2, drain);  // the reader reads only from the second wait on
  FilePrinterDevice device(path, steps);
  device.Open();
  const std::string bytes(300000, '\xFF');  // more than the pipe holds
  for (std::size_t i = 1; i <= 3; ++i) {
    test::WriteTo(device, bytes);
    drain();
    EXPECT_EQ(received.size(), i * bytes.size());  // a FIFO holds no line back
  }
  device.CloseWithin();
  drain();
  ::close(reader);
  EXPECT_GE(steps.checks, 2);
  EXPECT_EQ(received.size(), 3 * bytes.size());
}

TEST_F(FilePrinterDeviceTest, AStopInTheMiddleOfAFifoWriteKeepsTheRestForTheClose) {
  const std::string path = dir_ + "/fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  test::ScriptedSteps steps = test::AbortOnce();
  FilePrinterDevice device(path, steps);
  SystemPrinter printer(device);
  std::string bytes(300000, '\0');  // more than the pipe holds: the write waits, and stops
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  printer.Write(bytes);
  EXPECT_THROW(printer.WriteOut(), RunStop);

  std::string received;
  std::thread drain([&] {
    ::fcntl(reader, F_SETFL, 0);  // now a reader that reads until the writer closes
    char buffer[65536];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
  });
  printer.Close();  // the bounded close writes the rest of the stopped write, once
  drain.join();
  ::close(reader);
  EXPECT_TRUE(received == bytes) << received.size() << " bytes of " << bytes.size();
}

// Watches the flags of a file description from a thread, as another writer of a shared pipe
// would meet them, from construction to Stop.
class FlagWatch {
 public:
  explicit FlagWatch(int fd) : fd_(fd), before_(::fcntl(fd, F_GETFL)) {
    thread_ = std::thread([this] {
      while (!stop_) {
        if (::fcntl(fd_, F_GETFL) != before_) changed_ = true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  ~FlagWatch() { Stop(); }
  // True when the flags were ever other than at the start, now included.
  bool Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return changed_ || ::fcntl(fd_, F_GETFL) != before_;
  }

 private:
  int fd_;
  int before_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> changed_{false};
  std::thread thread_;
};

void Interrupt(int) {}

// A pipe inherited as standard output, with a write that the reader does not take interrupted
// by a signal and stopped at the next step boundary, as the abort key or SIGTERM stops it.
class InheritedPipeTest : public ::testing::Test {
 protected:
  InheritedPipeTest() {
    EXPECT_EQ(::pipe2(pipe_, O_CLOEXEC), 0);
    struct sigaction interrupting {};
    interrupting.sa_handler = Interrupt;  // no SA_RESTART: the signal interrupts the write
    ::sigaction(SIGUSR1, &interrupting, &previous_);
  }
  ~InheritedPipeTest() override {
    ::sigaction(SIGUSR1, &previous_, nullptr);
    for (const int fd : pipe_) ::close(fd);
  }

  // Writes `bytes` (more than the pipe holds) until a signal interrupts the write and the step
  // boundary after it stops the run.
  void WriteUntilStopped(FilePrinterDevice& device, const std::string& bytes) {
    test::WhileInterrupted([&] { EXPECT_THROW(test::WriteTo(device, bytes), RunStop); });
  }

  int pipe_[2] = {-1, -1};
  struct sigaction previous_ {};
};

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

TEST_F(InheritedPipeTest, ARestThatTheReaderTakesArrivesWholeAndTheFlagsNeverChange) {
  FlagWatch flags(pipe_[1]);
  test::ScriptedSteps steps = test::AbortOnce();
  FilePrinterDevice device(pipe_[1], /*open_at_start=*/true, steps);
  device.Open();
  const std::string bytes = Pattern(300000);
  WriteUntilStopped(device, bytes);
  std::string received;
  std::thread drain([&] {
    char buffer[65536];
    for (ssize_t n;
         received.size() < bytes.size() + 3 && (n = ::read(pipe_[0], buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(n));
    }
  });
  test::WriteTo(device, "end", PrinterDevice::Push::kForClose);
  device.CloseWithin();  // the rest of the stopped write, then the last bytes
  drain.join();
  EXPECT_TRUE(received == bytes + "end") << received.size() << " bytes of " << bytes.size() + 3;
  EXPECT_FALSE(flags.Stop()) << "the shared file description's flags were changed";
  EXPECT_EQ(::fcntl(pipe_[1], F_GETFD), FD_CLOEXEC) << "the inherited descriptor was closed";
}

TEST_F(InheritedPipeTest, AReaderThatTakesNothingIsGivenUpOnWithoutAChangeOfFlags) {
  FlagWatch flags(pipe_[1]);
  test::ScriptedSteps steps = test::AbortOnce();
  FilePrinterDevice device(pipe_[1], /*open_at_start=*/true, steps);
  device.Open();
  WriteUntilStopped(device, Pattern(300000));
  const auto start = std::chrono::steady_clock::now();
  test::WriteTo(device, "end", PrinterDevice::Push::kForClose);
  device.CloseWithin();
  // The bounded wait is about two seconds; this bound only says that it ended.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(flags.Stop()) << "the shared file description's flags were changed";
}

// The program with KELDO_PRN=- and its standard output on a pipe that the test holds, as a shell
// shares one pipe among the writers of a pipeline.
struct SharedPipeCase {
  const char* name;
  std::string answers;  // standard input: the answer to the abort question
  int first_signal;     // sent once the pipe is full (0: the reader reads everything)
  bool kill_in_close;   // SIGKILL during the bounded close that follows
  int status;           // exit status, or 128 + signal
};

void PrintTo(const SharedPipeCase& c, std::ostream* os) { *os << c.name; }

#ifdef SYS_poll
constexpr long kPollCalls[] = {SYS_poll, SYS_ppoll};
#else
constexpr long kPollCalls[] = {SYS_ppoll};
#endif
constexpr long kWriteCalls[] = {SYS_write, SYS_writev};

// Whether process `pid` waits now in one of the system calls `calls`, with `descriptor` as its
// first argument unless that is -1, as the kernel shows it ("running" while it runs).
bool WaitsIn(pid_t pid, std::span<const long> calls, long descriptor = -1) {
  std::ifstream shown("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  unsigned long first = 0;
  if (!(shown >> number >> std::hex >> first)) return false;
  return std::find(calls.begin(), calls.end(), number) != calls.end() &&
         (descriptor < 0 || first == static_cast<unsigned long>(descriptor));
}

// Polls until the process waits in one of the calls; false after a safety bound of 30 seconds.
bool UntilWaitsIn(pid_t pid, std::span<const long> calls, long descriptor = -1) {
  for (int i = 0; i < 30000; ++i) {
    if (WaitsIn(pid, calls, descriptor)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class SharedPipeTest : public ::testing::TestWithParam<SharedPipeCase> {};

TEST_P(SharedPipeTest, TheFlagsOfTheInheritedDescriptorNeverChange) {
  const SharedPipeCase& c = GetParam();
  test::TempDir dir;
  test::WriteFile(dir / "answers", c.answers);
  std::string data = "**********\r\n";  // megabytes of printer bytes, many times what a pipe holds
  for (int i = 0; i < 20000; ++i) data += std::to_string(10000000 + i) + "\r\n";
  test::WriteFile(dir / "data.txt", data);
  int pipe_fds[2];
  ASSERT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);
  FlagWatch flags(pipe_fds[1]);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(::open((dir / "answers").c_str(), O_RDONLY), 0);
    ::dup2(pipe_fds[1], 1);
    ::dup2(::open("/dev/null", O_WRONLY), 2);
    ::setenv("KELDO_PRN", "-", 1);
    ::unsetenv("KELDO_PORT");
    if (::chdir(dir.path().c_str()) == 0) ::execl(KELDO_BINARY, "keldo", "Fdata.txt", nullptr);
    ::_exit(127);
  }
  std::string received;
  std::thread reader;
  if (c.first_signal == 0) {
    reader = std::thread([&] {
      char buffer[65536];
      for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, n);
    });
  } else {
    // keldo waits in a write to the full pipe, which the signal interrupts: the rest of that
    // write is the bounded close's. (A pipe merely seen full may find keldo between two lines,
    // with nothing left for the close.)
    EXPECT_TRUE(UntilWaitsIn(pid, kWriteCalls, STDOUT_FILENO)) << "keldo did not fill the pipe";
    ::kill(pid, c.first_signal);
    if (c.kill_in_close) {
      // The bounded close waits for room in the pipe, which never comes.
      EXPECT_TRUE(UntilWaitsIn(pid, kPollCalls)) << "keldo did not wait in the bounded close";
      ::kill(pid, SIGKILL);
    }
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  EXPECT_EQ(WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus), c.status);
  EXPECT_FALSE(flags.Stop()) << "the shared file description's flags were changed";
  ::close(pipe_fds[1]);
  if (reader.joinable()) reader.join();
  if (c.first_signal == 0) {
    EXPECT_EQ(received.substr(0, test::kSetupPcpr.size()), test::kSetupPcpr);
  }
  ::close(pipe_fds[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Program, SharedPipeTest,
    ::testing::Values(SharedPipeCase{"ARun", "", 0, false, 0},
                      SharedPipeCase{"SigtermMidWrite", "", SIGTERM, false, 143},
                      SharedPipeCase{"AbortMidWrite", "y\n", SIGINT, false, 130},
                      SharedPipeCase{"SigkillInTheBoundedClose", "", SIGTERM, true, 128 + SIGKILL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilePrinterDeviceTest, AReadOnlyFileIsWriteProtectedForOrdinaryUsers) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a mode-0444 file";
  const std::string path = dir_ + "/ro.prn";
  { std::ofstream(path) << ""; }
  ::chmod(path.c_str(), 0444);
  EXPECT_EQ(ErrorOf(path), 70);
}

}  // namespace
}  // namespace keldo
