#include "platform/linux/printer/printer_wait.h"

#include <limits.h>
#include <poll.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/run_error.h"

namespace keldo {
namespace {

extern "C" void WakeUp(int) {}  // its only work is to interrupt the call that waits

// From the deadline on, SIGALRM every few milliseconds interrupts whatever call waits (its
// handler does not restart it), until the object goes; the timer and the handler are then as
// they were.
class WakeUpAt {
 public:
  explicit WakeUpAt(WaitClock::time_point deadline) {
    struct sigaction action {};
    action.sa_handler = WakeUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    armed_ = ::sigaction(SIGALRM, &action, &previous_action_) == 0;
    const int left = std::max(MillisecondsLeft(deadline), 1);
    itimerval timer{};
    timer.it_value = {left / 1000, (left % 1000) * 1000};
    timer.it_interval = {0, kRepeatMicroseconds};
    if (armed_) ::setitimer(ITIMER_REAL, &timer, &previous_timer_);
  }
  ~WakeUpAt() {
    if (!armed_) return;
    ::setitimer(ITIMER_REAL, &previous_timer_, nullptr);
    ::sigaction(SIGALRM, &previous_action_, nullptr);
  }
  WakeUpAt(const WakeUpAt&) = delete;
  WakeUpAt& operator=(const WakeUpAt&) = delete;

 private:
  static constexpr int kRepeatMicroseconds = 10000;
  bool armed_ = false;
  struct sigaction previous_action_ {};
  itimerval previous_timer_{};
};

}  // namespace

int MillisecondsLeft(WaitClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - WaitClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool WaitOneSlice(int fd, StepBoundary& steps) {
  steps.CheckNow();
  pollfd waiting{fd, POLLOUT, 0};
  const int ready = ::poll(&waiting, fd >= 0 ? 1 : 0, kWaitSliceMilliseconds);
  steps.PrinterWaited();
  return ready > 0;  // on EINTR the next slice's boundary serves the signal
}

bool WaitWithin(int fd, short events, WaitClock::time_point deadline) {
  for (;;) {
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    pollfd waiting{fd, events, 0};
    const int ready = ::poll(&waiting, fd >= 0 ? 1 : 0, left);
    if (ready > 0) return true;
    if (ready == 0) {
      if (fd >= 0) return false;
      continue;
    }
    if (errno != EINTR) return true;  // the next call on the descriptor reports the error
  }
}

std::size_t BoundedWriter::Load(std::span<const std::string_view> pieces) {
  pieces_ = inline_;
  if (pieces.size() > kInlinePieces) {
    more_.resize(pieces.size());
    pieces_ = more_.data();
  }
  std::size_t count = 0;
  std::size_t bytes = 0;
  for (const std::string_view piece : pieces) {
    if (piece.empty()) continue;
    pieces_[count++] = {const_cast<char*>(piece.data()), piece.size()};
    bytes += piece.size();
  }
  count_ = count;
  first_ = 0;
  return bytes;
}

void BoundedWriter::Advance(std::size_t taken) {
  while (taken > 0 && !Done()) {
    iovec& piece = pieces_[first_];
    const std::size_t part = std::min(taken, piece.iov_len);
    piece.iov_base = static_cast<char*>(piece.iov_base) + part;
    piece.iov_len -= part;
    taken -= part;
    if (piece.iov_len == 0) ++first_;
  }
}

ssize_t BoundedWriter::Call() {
  const std::size_t count = std::min<std::size_t>(count_ - first_, IOV_MAX);
  return transfer_(pieces_ + first_, static_cast<int>(count));
}

std::string BoundedWriter::Rest() const {
  std::string rest;
  for (std::size_t i = first_; i < count_; ++i) {
    rest.append(static_cast<const char*>(pieces_[i].iov_base), pieces_[i].iov_len);
  }
  return rest;
}

int BoundedWriter::WriteAll(std::span<const std::string_view> pieces) {
  const std::size_t bytes = Load(pieces);
  if (bytes == 0) return 0;
  const ssize_t n = Call();
  if (n >= 0 && static_cast<std::size_t>(n) == bytes) return 0;  // the usual case: all at once
  return WriteRest(n);
}

int BoundedWriter::WriteRest(ssize_t n) {
  bool waited = false;
  try {
    for (bool first = true; !Done(); first = false) {
      if (!first) n = Call();
      if (n > 0) {
        Advance(static_cast<std::size_t>(n));
        if (!Done()) steps_.Check();  // a long write to a slow printer still serves the keys
        continue;
      }
      const int err = n == 0 ? 0 : errno;
      if (err == EINTR) {
        steps_.Check();
        continue;
      }
      // A destination that took nothing waits in slices, as a full one does.
      const bool full = err == 0 || (waits_when_full_ && (err == EAGAIN || err == EWOULDBLOCK));
      if (!full) return err;  // nothing kept: nothing is written after a failure
      if (!waited) steps_.BeforeWait();
      waited = true;
      WaitOneSlice(poll_fd_, steps_);
    }
  } catch (const RunStop&) {
    kept_.append(Rest());  // handed over already: the close gives it its bounded wait
    throw;
  }
  return 0;
}

ssize_t BoundedWriter::CallOnAtMost(std::size_t most) {
  iovec limited[kInlinePieces];
  int count = 0;
  for (std::size_t i = first_; i < count_ && most > 0 && count < int{kInlinePieces}; ++i) {
    const std::size_t part = std::min(most, pieces_[i].iov_len);
    limited[count++] = {pieces_[i].iov_base, part};
    most -= part;
  }
  return transfer_(limited, count);
}

bool BoundedWriter::WriteSharedWithin(WaitClock::time_point deadline) {
  if (Done()) return true;  // the usual end: everything is written already
  const WakeUpAt wake_up(deadline);
  while (!Done()) {
    if (!WaitWithin(poll_fd_, POLLOUT, deadline)) return false;
    const ssize_t n = CallOnAtMost(PIPE_BUF);
    if (n > 0) {
      Advance(static_cast<std::size_t>(n));
      continue;
    }
    const int err = n == 0 ? 0 : errno;
    if (err != 0 && err != EINTR && err != EAGAIN && err != EWOULDBLOCK) return false;
    if (MillisecondsLeft(deadline) == 0) return false;
  }
  return true;
}

bool BoundedWriter::WriteWithin(std::string_view last_bytes, WaitClock::time_point deadline) {
  const std::string kept = std::move(kept_);
  kept_.clear();
  const std::string_view pieces[] = {kept, last_bytes};
  Load(pieces);
  if (shared_) return WriteSharedWithin(deadline);
  while (!Done()) {
    const ssize_t n = Call();
    if (n > 0) {
      Advance(static_cast<std::size_t>(n));
      // A destination whose calls themselves wait (a CUPS request) is held to the deadline too.
      if (!Done() && MillisecondsLeft(deadline) == 0) return false;
      continue;
    }
    const int err = n == 0 ? 0 : errno;
    if (err == EINTR) continue;
    if (err != 0 && err != EAGAIN && err != EWOULDBLOCK) return false;
    if (!WaitWithin(poll_fd_, POLLOUT, deadline)) return false;
  }
  return true;
}

}  // namespace keldo
