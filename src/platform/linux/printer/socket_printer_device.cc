#include "platform/linux/printer/socket_printer_device.h"

#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/error_table.h"
#include "platform/linux/printer/printer_errors.h"
#include "platform/linux/printer/socket_address.h"
#include "platform/run_error.h"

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

// Bytes that the printer neither took nor refused for the whole end-of-job wait: the job did not
// arrive.
[[noreturn]] void ThrowNotDelivered(std::uint64_t unacknowledged,
                                    std::chrono::milliseconds waited) {
  throw RunError(
      error::kDeviceTimeout, Step::kPrinterJobEnd,
      "the printer took none of the last " + std::to_string(unacknowledged) +
          " bytes of the job for " +
          std::to_string(std::chrono::duration_cast<std::chrono::seconds>(waited).count()) +
          " seconds: the job was not delivered");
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
    // A small queue, fixed before the connection: the kernel's autotuning would grow it to
    // megabytes, which a stop could no longer take back from a slow printer.
    ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDBUF, &kSendQueue, sizeof kSendQueue);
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

ssize_t SocketPrinterDevice::Send(const iovec* pieces, int count) {
  // Against the small queue, a call of 64 KiB or more waits on the printer's delayed
  // acknowledgements (2 MB/s on loopback instead of hundreds): more goes in further calls.
  iovec part[kPiecesPerSend];
  int parts = 0;
  for (std::size_t room = kLargestSend; parts < count && parts < kPiecesPerSend && room > 0;
       ++parts) {
    part[parts] = {pieces[parts].iov_base, std::min(pieces[parts].iov_len, room)};
    room -= part[parts].iov_len;
  }
  const ssize_t n = parts == 1 ? ::send(fd_, part->iov_base, part->iov_len, MSG_NOSIGNAL)
                               : ::writev(fd_, part, parts);
  if (n > 0) sent_ += static_cast<std::uint64_t>(n);
  return n;
}

std::uint64_t SocketPrinterDevice::Unacknowledged() const {
  int queued = 0;
  if (fd_ < 0 || ::ioctl(fd_, SIOCOUTQ, &queued) != 0 || queued <= 0) return 0;
  // After the end of the stream the FIN stays in the count until the printer acknowledges it,
  // after every byte before it.
  if (stream_ended_) --queued;
  return std::min<std::uint64_t>(static_cast<std::uint64_t>(queued), sent_);
}

std::optional<std::uint64_t> SocketPrinterDevice::BytesTaken() const {
  return sent_ - Unacknowledged();
}

void SocketPrinterDevice::CloseConnection() {
  if (fd_ < 0) return;
  if (Unacknowledged() > 0) {
    const linger reset{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  ::close(std::exchange(fd_, -1));
}

void SocketPrinterDevice::Transfer(std::span<const std::string_view> pieces) {
  // A printer that takes nothing holds the run in the writer's slices, as a busy one would; the
  // abort key ends the wait.
  const int err = pieces.size() == 1 ? writer_.WriteAll(pieces.front()) : writer_.WriteAll(pieces);
  if (err != 0) ThrowPrinterError(err, PrinterPhase::kWrite);
}

void SocketPrinterDevice::Finish() {
  if (fd_ < 0) return;
  steps_.BeforeWait();
  try {
    AwaitJobEnd();
  } catch (const RunError&) {
    CloseConnection();  // not delivered: what is still queued is not sent after the report
    throw;
  }
  // A stop during the wait leaves the connection to the bounded close.
  CloseConnection();
}

void SocketPrinterDevice::AwaitJobEnd() {
  if (::shutdown(fd_, SHUT_WR) != 0) {
    const int err = errno;  // ENOTCONN after a reset: the reset itself is the error to report
    const int pending = PendingError(fd_);
    ThrowPrinterError(pending != 0 ? pending : err, PrinterPhase::kJobEnd);
  }
  stream_ended_ = true;
  // The wait starts again whenever the printer takes more of what is left.
  std::uint64_t left = Unacknowledged();
  auto deadline = WaitClock::now() + job_end_wait_;
  bool printer_ended = false;
  char discard[512];
  for (;;) {
    if (!printer_ended) {
      const ssize_t n = ::recv(fd_, discard, sizeof discard, 0);
      const int err = n >= 0 ? 0 : errno;
      if (err == EINTR) {
        steps_.Check();
        continue;
      }
      // What a printer says back is not asked for, and is dropped; a printer that never stops
      // talking still meets the deadline and the abort key below.
      if (n <= 0) {
        // Any failure is the job's.
        if (err != 0 && err != EAGAIN && err != EWOULDBLOCK) {
          ThrowPrinterError(err, PrinterPhase::kJobEnd);
        }
        printer_ended = n == 0;
      }
    } else if (const int pending = PendingError(fd_); pending != 0) {
      ThrowPrinterError(pending, PrinterPhase::kJobEnd);  // a reset after its close
    }
    const std::uint64_t unacknowledged = Unacknowledged();
    // The printer closed in order and its side acknowledged every byte: it has the job.
    if (printer_ended && unacknowledged == 0) return;
    if (unacknowledged < left) {
      left = unacknowledged;
      deadline = WaitClock::now() + job_end_wait_;
    }
    if (MillisecondsLeft(deadline) == 0) {
      // No close in time: delivered when every byte was acknowledged and no error has come.
      if (const int pending = PendingError(fd_); pending != 0) {
        ThrowPrinterError(pending, PrinterPhase::kJobEnd);
      }
      if (unacknowledged == 0) return;
      ThrowNotDelivered(unacknowledged, job_end_wait_);
    }
    steps_.CheckNow();  // the abort key reaches the wait
    // After the printer's close there is nothing to read: a slice of sleep.
    pollfd waiting{fd_, POLLIN, 0};
    (void)::poll(&waiting, printer_ended ? 0 : 1,
                 std::min(kWaitSliceMilliseconds, MillisecondsLeft(deadline)));
    steps_.PrinterWaited();
  }
}

void SocketPrinterDevice::CloseWithin() {
  if (fd_ < 0) return;
  const std::string last_bytes = ExtractBuffered();
  const auto deadline = WaitClock::now() + kBoundedWait;
  // A close that resets drops what the printer has not taken by the deadline.
  if (!writer_.WriteWithin(last_bytes, deadline)) return CloseConnection();
  // The end of the stream ends the job; the printer closes its side when it has taken it all.
  if (!stream_ended_) {
    if (::shutdown(fd_, SHUT_WR) != 0) return CloseConnection();
    stream_ended_ = true;
  }
  char discard[512];
  bool printer_ended = false;
  while (!(printer_ended && Unacknowledged() == 0) && MillisecondsLeft(deadline) > 0) {
    if (printer_ended) {
      if (PendingError(fd_) != 0) break;
      WaitWithin(
          -1, 0,
          std::min(deadline, WaitClock::now() + std::chrono::milliseconds(kWaitSliceMilliseconds)));
      continue;
    }
    const ssize_t n = ::recv(fd_, discard, sizeof discard, 0);
    if (n >= 0) {
      printer_ended = n == 0;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) break;
    WaitWithin(fd_, POLLIN, deadline);
  }
  CloseConnection();
}

}  // namespace keldo
