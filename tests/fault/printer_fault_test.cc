// Printer writes failed on purpose, through the real Linux destinations (a regular file, a FIFO,
// a socket) by a preloaded shim (write_fault_shim.cc) that meets one printer write call of a small
// run: every kind of failure of the printer error table at every call, and a short write, an
// EINTR and a zero return at every call. A failure ends the run with the table's message and
// status, the bytes that arrived are a prefix of the normal run's and nothing is written after
// it; the others change nothing in the bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/printer/loopback_listener.h"
#include "support/process.h"

namespace keldo {
namespace {

enum class Destination { kFile, kFifo, kSocket };

struct Config {
  Destination destination;
  std::vector<std::string> switches;  // the run: switch mode, or a file of a few rows
};

void PrintTo(const Config& c, std::ostream* os) {
  const char* names[] = {"file", "fifo", "socket"};
  *os << names[static_cast<int>(c.destination)];
  for (const std::string& s : c.switches) *os << " " << s;
}

struct Arrived {
  int status = -1;
  std::string err;
  std::string bytes;  // what reached the destination
  long calls = 0;     // printer write calls of the run
  long after_error = 0;
};

// Reads a FIFO to its end on a thread; unblocked by the test if keldo never opens it.
class FifoReader {
 public:
  explicit FifoReader(std::string path) : path_(std::move(path)) {
    thread_ = std::thread([this] {
      const int fd = ::open(path_.c_str(), O_RDONLY);
      if (fd < 0) return;
      char buffer[65536];
      ssize_t n;
      while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes_.append(buffer, n);
      ::close(fd);
    });
  }
  std::string Finish() {
    // A writer that opens and closes at once ends a reader still waiting in open.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    thread_.join();
    return bytes_;
  }

 private:
  std::string path_;
  std::string bytes_;
  std::thread thread_;
};

Arrived RunWithFault(const test::TempDir& dir, const Config& config, const std::string& fault,
                     long at) {
  std::vector<std::string> env = {std::string("LD_PRELOAD=") + KELDO_WRITE_FAULT_SHIM,
                                  "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                                  "KELDO_FAULT=" + fault,
                                  "KELDO_FAULT_AT=" + std::to_string(at),
                                  "KELDO_FAULT_LOG=" + (dir / "fault.log"),
                                  "KELDO_PORT=",
                                  "LC_ALL=C.UTF-8"};
  std::unique_ptr<test::LoopbackListener> listener;
  std::unique_ptr<FifoReader> fifo;
  const std::string path = dir / "printer";
  ::unlink(path.c_str());
  const std::string log = dir / "fault.log";
  ::unlink(log.c_str());  // a run that writes no log must not read the last run's
  switch (config.destination) {
    case Destination::kFile: env.push_back("KELDO_PRN=" + path); break;
    case Destination::kFifo:
      ::mkfifo(path.c_str(), 0600);
      fifo = std::make_unique<FifoReader>(path);
      env.push_back("KELDO_PRN=" + path);
      break;
    case Destination::kSocket:
      listener = std::make_unique<test::LoopbackListener>(
          AF_INET, test::LoopbackListener::Behaviour::kTakeAll);
      env.push_back("KELDO_PRN=socket://" + listener->Address());
      break;
  }
  const test::ProcessResult result =
      test::RunProcess(KELDO_BINARY, config.switches, env, dir.path());
  Arrived arrived;
  arrived.status = result.status;
  arrived.err = result.err;
  switch (config.destination) {
    case Destination::kFile: arrived.bytes = test::ReadFile(path); break;
    case Destination::kFifo: arrived.bytes = fifo->Finish(); break;
    case Destination::kSocket:
      listener->Finish();
      arrived.bytes = listener->received();
      break;
  }
  std::istringstream(test::ReadFile(log)) >> arrived.calls >> arrived.after_error;
  return arrived;
}

struct Failure {
  const char* name;
  int error;
  int status;
  const char* message;
  bool file_only;  // a regular file is the one destination that is tried with it
};

const Failure kFailures[] = {
    {"ENOSPC", ENOSPC, 27, "用紙がありません(ERR=27)", false},
    {"EFBIG", EFBIG, 27, "用紙がありません(ERR=27)", false},
    {"EIO", EIO, 25, "デバイスが異常です(ERR=25)", false},
    {"EPIPE", EPIPE, 25, "デバイスが異常です(ERR=25)", false},
    {"ECONNRESET", ECONNRESET, 25, "デバイスが異常です(ERR=25)", false},
    {"ETIMEDOUT", ETIMEDOUT, 24, "デバイスから応答がありません(ERR=24)", false},
    {"EAGAIN", EAGAIN, 24, "デバイスから応答がありません(ERR=24)", true},
};

class PrinterFaultTest : public ::testing::TestWithParam<Config> {};

TEST_P(PrinterFaultTest, EveryCallMeetsEveryFault) {
  const Config& config = GetParam();
  test::TempDir dir;
  test::WriteFile(dir / "rows.txt", "R1\r\n**********\r\nA1\r\nB-2\r\nC3\r\n");
  const Arrived normal = RunWithFault(dir, config, "none", -1);
  ASSERT_EQ(normal.status, 0) << normal.err;
  ASSERT_GT(normal.calls, 0);
  for (long at = 0; at < normal.calls; ++at) {
    for (const Failure& f : kFailures) {
      if (f.file_only && config.destination != Destination::kFile) continue;
      SCOPED_TRACE(std::string(f.name) + " at call " + std::to_string(at));
      const Arrived a = RunWithFault(dir, config, std::to_string(f.error), at);
      EXPECT_EQ(a.status, f.status) << a.err;
      // The fixed report; a detail line may follow it.
      EXPECT_EQ(a.err.rfind("\n" + std::string(f.message) + "\nmodule=", 0), 0u) << a.err;
      EXPECT_EQ(normal.bytes.compare(0, a.bytes.size(), a.bytes), 0) << "not a prefix";
      EXPECT_LT(a.bytes.size(), normal.bytes.size());
      EXPECT_EQ(a.after_error, 0) << "written after the failure";
    }
    for (const char* harmless : {"short", "eintr", "zero"}) {
      SCOPED_TRACE(std::string(harmless) + " at call " + std::to_string(at));
      const Arrived a = RunWithFault(dir, config, harmless, at);
      EXPECT_EQ(a.status, 0) << a.err;
      EXPECT_TRUE(a.bytes == normal.bytes) << a.bytes.size() << " bytes of " << normal.bytes.size();
      EXPECT_EQ(a.calls, normal.calls + 1) << "the fault met no call, or the call was not retried";
    }
  }
}

std::vector<Config> Configs() {
  std::vector<Config> configs;
  for (Destination d : {Destination::kFile, Destination::kFifo, Destination::kSocket}) {
    for (const char* set : {"E0", "E1"}) {
      configs.push_back({d, {"D12", "H2", set}});
      configs.push_back({d, {"Frows.txt", "H1", set}});
    }
  }
  return configs;
}

INSTANTIATE_TEST_SUITE_P(Runs, PrinterFaultTest, ::testing::ValuesIn(Configs()));

}  // namespace
}  // namespace keldo
