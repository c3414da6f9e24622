#include "cups/pipe_drain.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <thread>

namespace keldo {
namespace {

// Short against a scheduler's turn round its loop, long enough not to load a busy machine.
constexpr std::chrono::milliseconds kPollInterval{2};

// The bytes in the pipe, written by any of its writers and not yet read; -1 when unknown.
int UnreadBytes(int fd) {
  int unread = 0;
  return ::ioctl(fd, FIONREAD, &unread) == 0 ? unread : -1;
}

// The write end of a pipe whose read ends are all closed polls as an error.
bool ReaderGone(int fd) {
  pollfd write_end{fd, 0, 0};
  return ::poll(&write_end, 1, 0) == 1 && (write_end.revents & (POLLERR | POLLNVAL)) != 0;
}

}  // namespace

PipeDrain WaitUntilPipeDrained(int fd, std::chrono::milliseconds limit) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) return PipeDrain::kNotAPipe;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    const int unread = UnreadBytes(fd);
    if (unread == 0) return PipeDrain::kEmpty;
    if (unread < 0) return PipeDrain::kNotAPipe;
    if (ReaderGone(fd)) return PipeDrain::kNoReader;
    if (std::chrono::steady_clock::now() >= end) return PipeDrain::kLimitPassed;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace keldo
