#pragma once

#include <sys/types.h>
#include <sys/uio.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/step_boundary.h"

namespace keldo {

// A wait for a printer that takes nothing is cut into short slices with a step boundary before
// each: the signal handlers only set flags, and one that arrives just before a wait would
// otherwise be noticed only when the printer moves.
inline constexpr int kWaitSliceMilliseconds = 50;

// At the end of a run, what the printer was handed gets this long; what it does not take by then
// is dropped, so that keldo never hangs on a printer that takes nothing.
inline constexpr std::chrono::seconds kBoundedWait{2};

using WaitClock = std::chrono::steady_clock;

// What is left until the deadline, in whole milliseconds; 0 once it has passed.
int MillisecondsLeft(WaitClock::time_point deadline);

// Passes a step boundary, then waits one slice for fd to take bytes (or, with fd -1, just one
// slice), and tells the boundary's wait observer. Returns true when fd can be written now.
bool WaitOneSlice(int fd, StepBoundary& steps);

// Waits until fd is ready for events or the deadline passes; false at the deadline. With fd -1,
// sleeps to the deadline.
bool WaitWithin(int fd, short events, WaitClock::time_point deadline);

// The writes of one printer destination (a file, a device, a FIFO, a socket, a CUPS job), in one
// place: every byte of a write is written, a short write continuing where it stopped; a write
// interrupted by a signal, one that returns 0 and, when the destination waits, one that finds it
// full, each wait in slices with a step boundary, so that the abort key and the signals end them.
// A stop keeps the unwritten rest for the bounded close; a failure keeps nothing, so that nothing
// is written after it.
class BoundedWriter {
 public:
  // One system call on the pieces (write, writev, send, or a CUPS request write): the number of
  // bytes taken, or -1 with errno set.
  using Transfer = std::function<ssize_t(const iovec* pieces, int count)>;

  BoundedWriter(StepBoundary& steps, Transfer transfer)
      : steps_(steps), transfer_(std::move(transfer)) {}
  BoundedWriter(const BoundedWriter&) = delete;
  BoundedWriter& operator=(const BoundedWriter&) = delete;

  // poll_fd: the descriptor to wait on (-1: none, a slice is slept); waits_when_full: EAGAIN
  // means "full, wait" (a non-blocking FIFO or socket), not a failure; shared: the descriptor's
  // file description belongs to others too (an inherited standard output), so its flags are
  // never changed, and the bounded close writes it in pieces the poll has room for.
  void Attach(int poll_fd, bool waits_when_full, bool shared = false) {
    poll_fd_ = poll_fd;
    waits_when_full_ = waits_when_full;
    shared_ = shared;
  }

  // Writes the pieces in order, as few calls as the destination allows. Returns 0 when all is
  // written, or the errno of the failure. A stop at a step boundary goes on as thrown.
  int WriteAll(std::span<const std::string_view> pieces);
  // The same for one piece (a line with its line end), the usual write: inline, one call.
  int WriteAll(std::string_view bytes) {
    if (bytes.empty()) return 0;
    inline_[0] = {const_cast<char*>(bytes.data()), bytes.size()};
    pieces_ = inline_;
    count_ = 1;
    first_ = 0;
    const ssize_t n = transfer_(inline_, 1);
    if (n == static_cast<ssize_t>(bytes.size())) return 0;
    return WriteRest(n);
  }

  // The end of the run: what a stop left unwritten, then last_bytes, until the deadline; errors
  // end it silently. Returns true when everything was taken. The destination is non-blocking, or
  // shared (Attach): then each call, after a poll that found room, writes at most PIPE_BUF bytes,
  // which a pipe with room takes without waiting, and a timer interrupts a call that waits all
  // the same (another writer took the room; a device that polls as always ready).
  bool WriteWithin(std::string_view last_bytes, WaitClock::time_point deadline);

  // What a stop left unwritten.
  const std::string& kept() const { return kept_; }

 private:
  // Sets up the iovecs; returns the number of bytes.
  std::size_t Load(std::span<const std::string_view> pieces);
  // WriteAll after a first call that took less than everything (n bytes, or -1 with errno).
  int WriteRest(ssize_t n);
  void Advance(std::size_t taken);
  bool Done() const { return first_ == count_; }
  ssize_t Call();
  // One call on at most `most` bytes of what is left.
  ssize_t CallOnAtMost(std::size_t most);
  bool WriteSharedWithin(WaitClock::time_point deadline);
  std::string Rest() const;

  static constexpr std::size_t kInlinePieces = 8;  // a line, its line end and what was held

  StepBoundary& steps_;
  Transfer transfer_;
  int poll_fd_ = -1;
  bool waits_when_full_ = false;
  bool shared_ = false;
  iovec inline_[kInlinePieces];
  std::vector<iovec> more_;  // a regular file's block of many pieces, reused
  iovec* pieces_ = inline_;
  std::size_t count_ = 0;
  std::size_t first_ = 0;  // the first piece not yet written whole
  std::string kept_;
};

}  // namespace keldo
