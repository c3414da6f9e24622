#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace keldo {

// Writes all of the bytes to fd, again after an interruption by a signal: the one write loop of
// the console and of the diagnostics. False when a write fails or takes nothing (errno tells
// which for a failure); the bytes not yet written are then lost. Async-signal-safe, so that the
// signal handler that gives the terminal back may use it.
inline bool WriteAll(int fd, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace keldo
