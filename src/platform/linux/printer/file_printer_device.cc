#include "platform/linux/printer/file_printer_device.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "platform/linux/printer/printer_errors.h"
#include "platform/run_error.h"

namespace keldo {
namespace {

// The lp driver's status byte, when the descriptor is one of its devices.
std::optional<int> LpStatus(int fd) {
  int status = 0;
  if (::ioctl(fd, LPGETSTATUS, &status) == 0) return status;
  return std::nullopt;
}

}  // namespace

FilePrinterDevice::FilePrinterDevice(std::string path, StepBoundary& steps)
    : path_(std::move(path)), steps_(steps), writer_(steps, [this](const iovec* pieces, int count) {
        return count == 1 ? ::write(fd_, pieces->iov_base, pieces->iov_len)
                          : ::writev(fd_, pieces, count);
      }) {}

FilePrinterDevice::FilePrinterDevice(int inherited_fd, bool open_at_start, StepBoundary& steps)
    : FilePrinterDevice("-", steps) {
  inherited_fd_ = inherited_fd;
  open_at_start_ = open_at_start;
}

FilePrinterDevice::~FilePrinterDevice() {
  if (fd_ >= 0 && fd_ != inherited_fd_) ::close(fd_);
}

void FilePrinterDevice::OpenInherited() {
  struct stat info {};
  if (!open_at_start_ || ::fstat(inherited_fd_, &info) != 0) {
    throw RunError(error::kDeviceUnavailable, Step::kPrinterOpen, "closed when keldo started");
  }
  // Printer bytes are no text for a terminal.
  if (::isatty(inherited_fd_) == 1) {
    throw RunError(error::kDeviceUnavailable, Step::kPrinterOpen,
                   "a terminal (printer bytes go to a pipe or a file)");
  }
  fd_ = inherited_fd_;
  BufferAcrossLines(S_ISREG(info.st_mode));
  // A pipe that whoever started keldo made non-blocking waits in slices, like a FIFO. Its flags
  // are never changed: other writers share its file description.
  const int flags = ::fcntl(fd_, F_GETFL);
  writer_.Attach(fd_, /*waits_when_full=*/flags >= 0 && (flags & O_NONBLOCK) != 0,
                 /*shared=*/true);
}

void FilePrinterDevice::Open() {
  if (inherited_fd_ >= 0) return OpenInherited();
  // A FIFO is opened without waiting, again and again until its reader comes, so that the wait
  // passes step boundaries; it stays non-blocking, and its writes wait in slices too. A device's
  // open may wait for the printer.
  struct stat before {};
  const bool exists = ::stat(path_.c_str(), &before) == 0;
  bool fifo = exists && S_ISFIFO(before.st_mode);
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
    BufferAcrossLines(S_ISREG(info.st_mode));
    fifo = S_ISFIFO(info.st_mode);
    // The kernel's printer drivers report errors at once instead of retrying silently.
    if (S_ISCHR(info.st_mode)) (void)::ioctl(fd_, LPABORT, 1);
  }
  // A FIFO stays non-blocking: its writes wait in slices, so the abort key reaches them. A
  // blocking device's write is interrupted by the signals instead.
  writer_.Attach(fd_, /*waits_when_full=*/fifo);
}

void FilePrinterDevice::Transfer(std::span<const std::string_view> pieces) {
  // One piece, the usual write (a line with its line end), takes the writer's shorter path.
  const int err = pieces.size() == 1 ? writer_.WriteAll(pieces.front()) : writer_.WriteAll(pieces);
  if (err != 0) ThrowWriteError(err);
}

void FilePrinterDevice::ThrowWriteError(int err) const {
  ThrowPrinterError(err, PrinterPhase::kWrite, err == EIO ? LpStatus(fd_) : std::nullopt);
}

void FilePrinterDevice::CloseWithin() {
  if (fd_ < 0) return;
  const std::string last_bytes = ExtractBuffered();
  const auto deadline = WaitClock::now() + kBoundedWait;
  if (fd_ == inherited_fd_) {
    // Shared with whoever started keldo: written without a change of its flags, and left open.
    (void)writer_.WriteWithin(last_bytes, deadline);
    fd_ = -1;
    return;
  }
  // keldo's own descriptor: made non-blocking, so that no write waits past the deadline.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) (void)::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  (void)writer_.WriteWithin(last_bytes, deadline);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace keldo
