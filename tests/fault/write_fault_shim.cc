// A preloaded shim that fails one printer write of a run (write, writev or send on a descriptor
// above 2: keldo's console and error output use 0 to 2, the data file is only read). Set by
// the environment:
//   KELDO_FAULT      none, an errno number, "short" (half the bytes), "eintr" or "zero"
//   KELDO_FAULT_AT   which printer write call (from 0) meets it
//   KELDO_FAULT_LOG  where "CALLS AFTER" is written at exit: how many printer write calls the
//                    run made, and how many came after an injected error (each of them fails)
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Kind { kNone, kErrno, kShort, kInterrupt, kZero };

struct Plan {
  Kind kind = Kind::kNone;
  int error = 0;
  long at = -1;
  long calls = 0;
  long after_error = 0;
  bool failed = false;
};

Plan& ThePlan() {
  static Plan plan = [] {
    Plan p;
    const char* fault = std::getenv("KELDO_FAULT");
    const char* at = std::getenv("KELDO_FAULT_AT");
    if (fault == nullptr || at == nullptr) return p;
    p.at = std::atol(at);
    if (std::strcmp(fault, "short") == 0) {
      p.kind = Kind::kShort;
    } else if (std::strcmp(fault, "eintr") == 0) {
      p.kind = Kind::kInterrupt;
    } else if (std::strcmp(fault, "zero") == 0) {
      p.kind = Kind::kZero;
    } else if (std::atoi(fault) > 0) {
      p.kind = Kind::kErrno;
      p.error = std::atoi(fault);
    }
    return p;
  }();
  return plan;
}

// What the shim does with one printer write call: -1 with errno, 0, or the number of bytes to
// let through (size when the call goes ahead as asked).
long Decide(std::size_t size) {
  Plan& p = ThePlan();
  const long call = p.calls++;
  if (p.failed) {
    ++p.after_error;
    errno = EIO;
    return -1;
  }
  if (call != p.at) return static_cast<long>(size);
  switch (p.kind) {
    case Kind::kNone: return static_cast<long>(size);
    case Kind::kErrno:
      p.failed = true;
      errno = p.error;
      return -1;
    case Kind::kShort: return size > 1 ? static_cast<long>(size / 2) : static_cast<long>(size);
    case Kind::kInterrupt: errno = EINTR; return -1;
    case Kind::kZero: return 0;
  }
  return static_cast<long>(size);
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((destructor)) void WriteLog() {
  const char* path = std::getenv("KELDO_FAULT_LOG");
  if (path == nullptr) return;
  if (std::FILE* log = std::fopen(path, "w")) {
    std::fprintf(log, "%ld %ld\n", ThePlan().calls, ThePlan().after_error);
    std::fclose(log);
  }
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t size) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (fd <= 2 || size == 0) return real(fd, buffer, size);
  const long decided = Decide(size);
  if (decided <= 0) return decided;
  return real(fd, buffer, static_cast<size_t>(decided));
}

extern "C" ssize_t send(int fd, const void* buffer, size_t size, int flags) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t, int)>("send");
  if (fd <= 2 || size == 0) return real(fd, buffer, size, flags);
  const long decided = Decide(size);
  if (decided <= 0) return decided;
  return real(fd, buffer, static_cast<size_t>(decided), flags);
}

extern "C" ssize_t writev(int fd, const struct iovec* parts, int count) {
  static auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
  std::size_t size = 0;
  for (int i = 0; i < count; ++i) size += parts[i].iov_len;
  if (fd <= 2 || size == 0) return real(fd, parts, count);
  const long decided = Decide(size);
  if (decided <= 0) return decided;
  if (static_cast<std::size_t>(decided) == size) return real(fd, parts, count);
  // A short write: the first bytes only, across as many parts as they take.
  struct iovec cut[64];
  int n = 0;
  std::size_t left = static_cast<std::size_t>(decided);
  for (int i = 0; i < count && i < 64 && left > 0; ++i, ++n) {
    cut[n] = parts[i];
    if (cut[n].iov_len > left) cut[n].iov_len = left;
    left -= cut[n].iov_len;
  }
  return real(fd, cut, n);
}
