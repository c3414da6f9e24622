#include "platform/linux/file_printer_device.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <utility>

#include "platform/linux/printer_errors.h"
#include "platform/run_error.h"

namespace keldo {
namespace {

constexpr auto kBoundedWait = std::chrono::seconds(2);

// The lp driver's status byte, when the descriptor is one of its devices.
std::optional<int> LpStatus(int fd) {
  int status = 0;
  if (::ioctl(fd, LPGETSTATUS, &status) == 0) return status;
  return std::nullopt;
}

// True when a write to the descriptor would wait now (a FIFO whose reader is not reading).
bool WouldWait(int fd) {
  pollfd ready{fd, POLLOUT, 0};
  return ::poll(&ready, 1, 0) == 0;
}

}  // namespace

FilePrinterDevice::FilePrinterDevice(std::string path, StepBoundary& steps)
    : path_(std::move(path)), steps_(steps) {}

FilePrinterDevice::~FilePrinterDevice() {
  if (fd_ >= 0) ::close(fd_);
}

void FilePrinterDevice::Open() {
  // A FIFO's open waits for its reader, a device's may wait for the printer.
  struct stat before {};
  if (::stat(path_.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) steps_.BeforeWait();
  for (;;) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    if (errno != EINTR) ThrowPrinterError(errno, PrinterPhase::kOpen);
    steps_.Check();
  }
  struct stat info {};
  if (::fstat(fd_, &info) == 0) {
    regular_file_ = S_ISREG(info.st_mode);
    fifo_ = S_ISFIFO(info.st_mode);
    // The kernel's printer drivers report errors at once instead of retrying silently.
    if (S_ISCHR(info.st_mode)) (void)::ioctl(fd_, LPABORT, 1);
  }
}

void FilePrinterDevice::Write(std::string_view bytes) {
  // Only a FIFO can say beforehand that it would wait; a character device is asked nothing, so
  // that a device such as /dev/null costs one system call per write.
  if (fifo_ && WouldWait(fd_)) steps_.BeforeWait();
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    const int err = errno;
    if (err == EINTR) {
      try {
        steps_.Check();
      } catch (const RunStop&) {
        unwritten_.assign(bytes);  // handed over already: the close gives it its bounded wait
        throw;
      }
      continue;
    }
    ThrowPrinterError(err, PrinterPhase::kWrite, err == EIO ? LpStatus(fd_) : std::nullopt);
  }
}

void FilePrinterDevice::CloseWithin(std::string_view last_bytes) {
  if (fd_ < 0) return;
  std::string rest = std::exchange(unwritten_, {});
  rest.append(last_bytes);
  last_bytes = rest;
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
  while (!last_bytes.empty()) {
    const ssize_t n = ::write(fd_, last_bytes.data(), last_bytes.size());
    if (n >= 0) {
      last_bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd waiting{fd_, POLLOUT, 0};
    (void)::poll(&waiting, 1, static_cast<int>(left.count()));
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace keldo
