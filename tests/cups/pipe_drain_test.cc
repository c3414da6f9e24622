#include "cups/pipe_drain.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/process.h"

namespace keldo {
namespace {

using std::chrono::milliseconds;

// Long enough never to pass in a wait that ends by the reader.
constexpr milliseconds kNeverReached{std::chrono::minutes(10)};

class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe2(ends_, O_CLOEXEC), 0); }
  ~Pipe() {
    CloseReadEnd();
    ::close(ends_[1]);
  }
  int read_end() const { return ends_[0]; }
  int write_end() const { return ends_[1]; }
  void Write(const std::string& bytes) {
    ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseReadEnd() {
    if (ends_[0] >= 0) ::close(ends_[0]);
    ends_[0] = -1;
  }

 private:
  int ends_[2] = {-1, -1};
};

TEST(WaitUntilPipeDrained, EndsWhenTheReaderHasTakenEveryByte) {
  Pipe pipe;
  const std::string lines = "ERROR: one\nERROR: two\n";
  pipe.Write(lines);
  std::string taken;
  // The reader takes the lines a byte at a time, as a slow scheduler might.
  std::thread reader([&] {
    char byte;
    while (taken.size() < lines.size() && ::read(pipe.read_end(), &byte, 1) == 1) taken += byte;
  });
  EXPECT_EQ(WaitUntilPipeDrained(pipe.write_end(), kNeverReached), PipeDrain::kEmpty);
  reader.join();
  EXPECT_EQ(taken, lines);
}

TEST(WaitUntilPipeDrained, AnEmptyPipeIsNoWait) {
  Pipe pipe;
  EXPECT_EQ(WaitUntilPipeDrained(pipe.write_end(), kNeverReached), PipeDrain::kEmpty);
}

TEST(WaitUntilPipeDrained, AFileIsNoWait) {
  test::TempDir dir;
  const int file = ::open((dir / "log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, "x\n", 2), 2);
  EXPECT_EQ(WaitUntilPipeDrained(file, kNeverReached), PipeDrain::kNotAPipe);
  ::close(file);
}

TEST(WaitUntilPipeDrained, BytesNobodyWillReadAreNoWait) {
  Pipe pipe;
  pipe.Write("ERROR: unread\n");
  pipe.CloseReadEnd();
  EXPECT_EQ(WaitUntilPipeDrained(pipe.write_end(), kNeverReached), PipeDrain::kNoReader);
}

// A reader that has stopped reading holds the writer no longer than the limit.
TEST(WaitUntilPipeDrained, AReaderThatDoesNotReadIsGivenUpAtTheLimit) {
  Pipe pipe;
  pipe.Write("ERROR: unread\n");
  EXPECT_EQ(WaitUntilPipeDrained(pipe.write_end(), milliseconds(20)), PipeDrain::kLimitPassed);
}

}  // namespace
}  // namespace keldo
