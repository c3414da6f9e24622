#include "platform/linux/printer/socket_printer_device.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "platform/linux/printer/printer_errors.h"
#include "platform/linux/printer/socket_address.h"

namespace keldo {
namespace {

struct AddrInfoDeleter {
  void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};

// A descriptor closed on every way out, a step boundary's RunStop included.
class ClosingDescriptor {
 public:
  explicit ClosingDescriptor(int fd) : fd_(fd) {}
  ClosingDescriptor(const ClosingDescriptor&) = delete;
  ClosingDescriptor& operator=(const ClosingDescriptor&) = delete;
  ~ClosingDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The error that a socket holds (a reset, a time-out), taken from it; 0 when there is none.
int PendingError(int fd) {
  int err = 0;
  socklen_t size = sizeof err;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &size) != 0) return errno;
  return err;
}

}  // namespace

SocketPrinterDevice::SocketPrinterDevice(std::string address, StepBoundary& steps,
                                         std::chrono::milliseconds connect_timeout,
                                         std::chrono::milliseconds job_end_wait)
    : address_(std::move(address)),
      steps_(steps),
      connect_timeout_(connect_timeout),
      job_end_wait_(job_end_wait),
      writer_(steps, [this](const iovec* pieces, int count) { return Send(pieces, count); }) {}

SocketPrinterDevice::~SocketPrinterDevice() {
  if (fd_ >= 0) ::close(fd_);
}

void SocketPrinterDevice::Open() {
  const std::optional<SocketAddress> address = ParseSocketAddress(address_);
  if (!address) ThrowPrinterFailure(PrinterFailure::kUnknownHost);

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | (address->numeric_host ? AI_NUMERICHOST : 0);
  addrinfo* found = nullptr;
  const int status = ::getaddrinfo(address->host.c_str(), address->service.c_str(), &hints, &found);
  if (status == EAI_SYSTEM) ThrowPrinterError(errno, PrinterPhase::kOpen);
  if (status != 0) ThrowPrinterFailure(PrinterFailure::kUnknownHost);
  const std::unique_ptr<addrinfo, AddrInfoDeleter> addresses(found);

  // Each address in turn, as the resolver orders them, all within one connect time-out.
  const auto deadline = WaitClock::now() + connect_timeout_;
  int last_error = ETIMEDOUT;
  for (const addrinfo* a = addresses.get(); a != nullptr; a = a->ai_next) {
    ClosingDescriptor fd(
        ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
    if (fd.get() < 0) {
      last_error = errno;
      continue;
    }
    int err = ::connect(fd.get(), a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
    while (err == EINPROGRESS || err == EINTR) {
      pollfd waiting{fd.get(), POLLOUT, 0};
      const int ready = ::poll(&waiting, 1, MillisecondsLeft(deadline));
      if (ready < 0 && errno == EINTR) {
        steps_.Check();
        continue;
      }
      if (ready == 0) ThrowPrinterFailure(PrinterFailure::kConnectTimedOut);
      socklen_t size = sizeof err;
      if (ready < 0 || ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &err, &size) != 0) err = errno;
    }
    if (err == 0) {
      fd_ = fd.release();
      writer_.Attach(fd_, /*waits_when_full=*/true);
      return;
    }
    last_error = err;
  }
  ThrowPrinterError(last_error, PrinterPhase::kOpen);
}

ssize_t SocketPrinterDevice::Send(const iovec* pieces, int count) const {
  if (count == 1) return ::send(fd_, pieces->iov_base, pieces->iov_len, MSG_NOSIGNAL);
  return ::writev(fd_, pieces, count);
}

void SocketPrinterDevice::Transfer(std::span<const std::string_view> pieces) {
  // A printer that takes nothing holds the run in the writer's slices, as a busy one would; the
  // abort key ends the wait.
  const int err = pieces.size() == 1 ? writer_.WriteAll(pieces.front()) : writer_.WriteAll(pieces);
  if (err != 0) ThrowPrinterError(err, PrinterPhase::kWrite);
}

void SocketPrinterDevice::Finish() {
  if (fd_ < 0) return;
  const ClosingDescriptor fd(std::exchange(fd_, -1));  // closed on every way out, a stop included
  steps_.BeforeWait();
  const auto deadline = WaitClock::now() + job_end_wait_;
  if (::shutdown(fd.get(), SHUT_WR) != 0) {
    const int err = errno;  // ENOTCONN after a reset: the reset itself is the error to report
    const int pending = PendingError(fd.get());
    ThrowPrinterError(pending != 0 ? pending : err, PrinterPhase::kJobEnd);
  }
  char discard[512];
  for (;;) {
    const ssize_t n = ::recv(fd.get(), discard, sizeof discard, 0);
    if (n == 0) return;  // the printer closed in order: it has read the job to its end
    const int err = n > 0 ? 0 : errno;
    if (err == EINTR) {
      steps_.Check();
      continue;
    }
    // What a printer says back is not asked for; any other failure is the job's.
    if (err != 0 && err != EAGAIN && err != EWOULDBLOCK) {
      ThrowPrinterError(err, PrinterPhase::kJobEnd);
    }
    if (MillisecondsLeft(deadline) == 0) {
      // No close and no error in time: delivered, unless an error has just come.
      if (const int pending = PendingError(fd.get()); pending != 0) {
        ThrowPrinterError(pending, PrinterPhase::kJobEnd);
      }
      return;
    }
    if (err == 0) continue;
    steps_.CheckNow();  // the abort key reaches the wait
    pollfd waiting{fd.get(), POLLIN, 0};
    (void)::poll(&waiting, 1, std::min(kWaitSliceMilliseconds, MillisecondsLeft(deadline)));
  }
}

void SocketPrinterDevice::CloseWithin() {
  if (fd_ < 0) return;
  const std::string last_bytes = ExtractBuffered();
  const auto deadline = WaitClock::now() + kBoundedWait;
  const bool all_taken = writer_.WriteWithin(last_bytes, deadline);
  const ClosingDescriptor fd(std::exchange(fd_, -1));
  if (!all_taken) return;
  // The end of the stream ends the job; the printer closes its side when it has taken it all.
  if (::shutdown(fd.get(), SHUT_WR) != 0) return;
  char discard[512];
  for (;;) {
    const ssize_t n = ::recv(fd.get(), discard, sizeof discard, 0);
    if (n == 0) return;  // the printer closed: it has the job
    if (n > 0) {
      if (MillisecondsLeft(deadline) == 0) return;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return;
    if (!WaitWithin(fd.get(), POLLIN, deadline)) return;
  }
}

}  // namespace keldo
