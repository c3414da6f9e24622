/*
 * Runs the printer device against real Linux files: a regular file, /dev/null, /dev/full, a
 * directory and FIFOs. The tests call the device directly, except for the stopped FIFO write,
 * which goes through SystemPrinter. The step boundary given to the device is the way into a wait:
 * a scripted one can drain the pipe or throw RunStop while the device is still inside Open or
 * Write.
 */
#include "platform/linux/file_printer_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

#include "platform/run_error.h"
#include "printer/system_printer.h"
#include "support/error_number.h"
#include "support/process.h"
#include "support/scripted_steps.h"

namespace keldo {
namespace {

class FilePrinterDeviceTest : public ::testing::Test {
 protected:
  // One lambda covers open, write and close, so the first of them to fail gives the number. The
  // default byte is for targets such as /dev/full, which open well and fail only when written to.
  static int ErrorOf(const std::string& path, std::string_view bytes = "x") {
    QuietStepBoundary steps;
    FilePrinterDevice device(path, steps);
    return test::ErrorNumberOf([&] {
      device.Open();
      device.Write(bytes);
      device.CloseWithin({});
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
  EXPECT_TRUE(device.BuffersAcrossLines());
  // The length is given because the constructor from a plain literal would stop at the NUL, after
  // one byte.
  const std::string bytes("\x1B\0\r\n\x1A\xFF", 6);
  device.Write(bytes);
  device.CloseWithin("end");
  // Nine bytes replace 26; without truncation 17 old ones would still follow.
  EXPECT_EQ(test::ReadFile(path), bytes + "end");
}

TEST_F(FilePrinterDeviceTest, ACharacterDeviceIsWrittenAsItIs) {
  QuietStepBoundary steps;
  FilePrinterDevice device("/dev/null", steps);
  device.Open();
  EXPECT_FALSE(device.BuffersAcrossLines());
  device.Write("abc");
  device.CloseWithin({});
}

TEST_F(FilePrinterDeviceTest, SystemErrorsBecomePrinterMessages) {
  EXPECT_EQ(ErrorOf("/dev/full"), 27);                         // ENOSPC: out of paper
  EXPECT_EQ(ErrorOf(dir_ + "/missing/out.prn"), 68);           // ENOENT at open
  EXPECT_EQ(ErrorOf(dir_), 68);                                // EISDIR
  EXPECT_EQ(ErrorOf(dir_ + "/" + std::string(300, 'n')), 68);  // ENAMETOOLONG
  // A running executable cannot be opened for writing (ETXTBSY), even by root.
  char self[4096] = {};
  // readlink adds no NUL; the zeroed array and the size less one keep a terminator at the end.
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_EQ(ErrorOf(self), 70);
}

using test::ScriptedSteps;

TEST_F(FilePrinterDeviceTest, AFifoWithoutAReaderIsWaitedForAtStepBoundaries) {
  const std::string path = dir_ + "/fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // No reader ever opens this FIFO, so only the throw at the third check ends Open.
  ScriptedSteps steps(3, [] { throw RunStop(RunStop::Reason::kAborted); });
  FilePrinterDevice device(path, steps);
  EXPECT_THROW(device.Open(), RunStop);  // the abort key reaches an open that waits
  EXPECT_EQ(steps.checks, 3);
}

TEST_F(FilePrinterDeviceTest, AFullFifoIsWaitedForAtStepBoundariesAndGetsEveryByte) {
  const std::string path = dir_ + "/fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // O_NONBLOCK lets this open return before there is a writer, which comes later on the same
  // thread, and makes drain end on an empty pipe instead of blocking.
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
  EXPECT_FALSE(device.BuffersAcrossLines());
  const std::string bytes(300000, '\xFF');  // more than the pipe holds
  for (int i = 0; i < 3; ++i) {
    device.Write(bytes);
    drain();
  }
  device.CloseWithin({});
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
  // 7 is odd, so the pattern runs through all 256 values before it repeats; a lost or doubled
  // piece shows as a shift or a wrong size.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  printer.Write(bytes);
  EXPECT_THROW(printer.WriteOut(), RunStop);

  std::string received;
  // Must start before Close: the pipe is full, so the rest can go out only while another thread
  // reads.
  std::thread drain([&] {
    ::fcntl(reader, F_SETFL, 0);  // now a reader that reads until the writer closes
    char buffer[65536];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
  });
  printer.Close();  // the bounded close writes the rest of the stopped write, once
  // Returns only once the write end is closed; until then received belongs to the thread.
  drain.join();
  ::close(reader);
  EXPECT_TRUE(received == bytes) << received.size() << " bytes of " << bytes.size();
}

TEST_F(FilePrinterDeviceTest, AReadOnlyFileIsWriteProtectedForOrdinaryUsers) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a mode-0444 file";
  const std::string path = dir_ + "/ro.prn";
  { std::ofstream(path) << ""; }
  ::chmod(path.c_str(), 0444);
  EXPECT_EQ(ErrorOf(path), 70);
}

}  // namespace
}  // namespace keldo
