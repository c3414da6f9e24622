#include "platform/linux/printer/printer_wait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/run_error.h"
#include "support/scripted_steps.h"

namespace keldo {
namespace {

// A destination that answers each call as scripted: a positive number takes that many bytes
// (at most what was offered), 0 takes nothing, a negative number fails with that errno.
struct ScriptedDestination {
  explicit ScriptedDestination(std::deque<int> scripted) : answers(std::move(scripted)) {}

  std::deque<int> answers;
  std::string taken;
  int calls = 0;

  BoundedWriter::Transfer transfer() {
    return [this](const iovec* pieces, int count) -> ssize_t {
      ++calls;
      const int answer = answers.empty() ? 1 << 30 : answers.front();
      if (!answers.empty()) answers.pop_front();
      if (answer < 0) {
        errno = -answer;
        return -1;
      }
      std::size_t left = static_cast<std::size_t>(answer);
      for (int i = 0; i < count && left > 0; ++i) {
        const std::size_t part = std::min(left, pieces[i].iov_len);
        taken.append(static_cast<const char*>(pieces[i].iov_base), part);
        left -= part;
      }
      return static_cast<ssize_t>(answer - static_cast<int>(left));
    };
  }
};

const std::string_view kLine[] = {"ABCDEF", "\r\n"};

TEST(BoundedWriterTest, ShortWritesInterruptionsAndZeroReturnsStillWriteEveryByteOnce) {
  const std::vector<std::deque<int>> cases = {
      {},              // one call takes the line and its line end
      {3, 1, 1, 100},  // short writes continue where they stopped, across the pieces
      {-EINTR, 0, 0, 2, -EINTR, 100},
      {-EAGAIN, 100},  // a FIFO or socket that is full waits
  };
  for (const auto& answers : cases) {
    QuietStepBoundary steps;
    ScriptedDestination destination{answers};
    BoundedWriter writer(steps, destination.transfer());
    writer.Attach(-1, /*waits_when_full=*/true);
    EXPECT_EQ(writer.WriteAll(kLine), 0);
    EXPECT_EQ(destination.taken, "ABCDEF\r\n");
    EXPECT_TRUE(writer.kept().empty());
  }
}

TEST(BoundedWriterTest, AFailureKeepsNothingAndAStopKeepsTheRest) {
  QuietStepBoundary quiet;
  ScriptedDestination full{{2, -EAGAIN}};
  BoundedWriter failing(quiet, full.transfer());
  failing.Attach(-1, /*waits_when_full=*/false);  // a regular file that says EAGAIN has failed
  EXPECT_EQ(failing.WriteAll(kLine), EAGAIN);
  EXPECT_TRUE(failing.kept().empty());
  EXPECT_TRUE(failing.WriteWithin("", WaitClock::now()));
  EXPECT_EQ(full.taken, "AB");  // nothing after the failure

  // The abort key confirmed while the printer takes nothing: zero returns wait in slices too.
  test::ScriptedSteps steps = test::AbortOnce(/*at=*/2);  // the first is after the short write
  ScriptedDestination slow{{4, 0}};
  BoundedWriter stopped(steps, slow.transfer());
  stopped.Attach(-1, /*waits_when_full=*/true);
  EXPECT_THROW(stopped.WriteAll(kLine), RunStop);
  EXPECT_EQ(slow.calls, 2);
  EXPECT_EQ(stopped.kept(), "EF\r\n");
  EXPECT_TRUE(stopped.WriteWithin("last", WaitClock::now() + kBoundedWait));
  EXPECT_EQ(slow.taken, "ABCDEF\r\nlast");
}

TEST(BoundedWriterTest, TheCloseGivesUpAtTheDeadline) {
  QuietStepBoundary steps;
  ScriptedDestination never{std::deque<int>(1000, -EAGAIN)};
  BoundedWriter writer(steps, never.transfer());
  writer.Attach(-1, /*waits_when_full=*/true);
  const auto start = WaitClock::now();
  EXPECT_FALSE(writer.WriteWithin("bytes", start + std::chrono::milliseconds(100)));
  EXPECT_LT(WaitClock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(never.taken, "");
  // A destination whose calls take a little each and wait themselves (a CUPS request) gets no
  // call more once the deadline has passed.
  ScriptedDestination trickle{std::deque<int>(10, 1)};
  BoundedWriter trickling(steps, trickle.transfer());
  trickling.Attach(-1, /*waits_when_full=*/true);
  EXPECT_FALSE(trickling.WriteWithin("bytes", WaitClock::now()));
  EXPECT_EQ(trickle.taken, "b");
}

}  // namespace
}  // namespace keldo
