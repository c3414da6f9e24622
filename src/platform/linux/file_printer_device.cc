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
#include "platform/linux/printer_wait.h"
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

}  // namespace

FilePrinterDevice::FilePrinterDevice(std::string path, StepBoundary& steps)
    : path_(std::move(path)), steps_(steps) {}

FilePrinterDevice::~FilePrinterDevice() {
  if (fd_ >= 0) ::close(fd_);
}

void FilePrinterDevice::Open() {
  // A FIFO is opened without waiting, again and again until its reader comes, so that the wait
  // passes step boundaries; it stays non-blocking, and its writes wait in slices too. A device's
  // open may wait for the printer.
  struct stat before {};
  const bool exists = ::stat(path_.c_str(), &before) == 0;
  const bool fifo = exists && S_ISFIFO(before.st_mode);
  if (exists && !S_ISREG(before.st_mode)) steps_.BeforeWait();
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC | (fifo ? O_NONBLOCK : 0);
  for (;;) {
    fd_ = ::open(path_.c_str(), flags, 0666);
    if (fd_ >= 0) break;
    if (fifo && errno == ENXIO) {
      WaitOneSlice(-1, steps_);  // no reader yet
    } else if (errno == EINTR) {
      steps_.Check();
    } else {
      ThrowPrinterError(errno, PrinterPhase::kOpen);
    }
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
  bool waited = false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    const int err = errno;
    // A FIFO whose reader does not read: wait in slices (the console written out first). A
    // blocking device's write is interrupted by the signals instead.
    const bool full_fifo = fifo_ && (err == EAGAIN || err == EWOULDBLOCK);
    if (err == EINTR || full_fifo) {
      try {
        if (full_fifo && !waited) steps_.BeforeWait();
        waited = waited || full_fifo;
        if (full_fifo) {
          WaitOneSlice(fd_, steps_);
        } else {
          steps_.Check();
        }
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
