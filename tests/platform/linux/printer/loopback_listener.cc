#include "platform/linux/printer/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

namespace keldo::test {
namespace {

// The bound of every wait of the serving thread.
constexpr int kSafetyMilliseconds = 10000;

// Binds a socket to port 0 of the loopback address; -1 when the family has no loopback address.
int BoundLoopbackSocket(int family, int* port) {
  const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_storage address{};
  socklen_t size;
  if (family == AF_INET6) {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
    v6.sin6_family = AF_INET6;
    v6.sin6_addr = in6addr_loopback;
    size = sizeof v6;
  } else {
    auto& v4 = reinterpret_cast<sockaddr_in&>(address);
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    size = sizeof v4;
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(fd);
    return -1;
  }
  *port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                   : reinterpret_cast<sockaddr_in&>(address).sin_port);
  return fd;
}

// True when fd became readable before the stop pipe or the safety bound.
bool Readable(int fd, int stop) {
  pollfd waiting[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
  for (;;) {
    const int ready = ::poll(waiting, 2, kSafetyMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && waiting[1].revents == 0 && waiting[0].revents != 0;
  }
}

// What the sender at the other end of client (on this machine, as every loopback peer is) has
// written and not yet sent, as the kernel's socket diagnostics show it, less one (the figure is one
// short, which errs on the safe side). These bytes are certainly not in client's buffer: what was
// sent and not yet acknowledged may be. 0 once the sender has shut down (it writes nothing more,
// so the printer need read nothing more) or its socket is gone.
std::size_t SenderNotSent(int client) {
  sockaddr_in own{};
  sockaddr_in sender{};
  socklen_t size = sizeof own;
  if (::getsockname(client, reinterpret_cast<sockaddr*>(&own), &size) != 0) return 0;
  size = sizeof sender;
  if (::getpeername(client, reinterpret_cast<sockaddr*>(&sender), &size) != 0) return 0;
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } question{};
  question.header.nlmsg_len = sizeof question;
  question.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  question.header.nlmsg_flags = NLM_F_REQUEST;  // one socket, found by its addresses
  question.request.sdiag_family = AF_INET;
  question.request.sdiag_protocol = IPPROTO_TCP;
  question.request.idiag_ext = 1 << (INET_DIAG_INFO - 1);
  question.request.idiag_states = ~0u;
  question.request.id.idiag_sport = sender.sin_port;
  question.request.id.idiag_dport = own.sin_port;
  question.request.id.idiag_src[0] = sender.sin_addr.s_addr;
  question.request.id.idiag_dst[0] = own.sin_addr.s_addr;
  question.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  question.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return 0;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  alignas(nlmsghdr) char answer[8192];
  ssize_t length = -1;
  if (::sendto(fd, &question, sizeof question, 0, reinterpret_cast<sockaddr*>(&kernel),
               sizeof kernel) == static_cast<ssize_t>(sizeof question)) {
    length = ::recv(fd, answer, sizeof answer, 0);
  }
  ::close(fd);
  const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
  if (length <= 0 || !NLMSG_OK(header, static_cast<std::uint32_t>(length)) ||
      header->nlmsg_type != SOCK_DIAG_BY_FAMILY) {
    return 0;
  }
  const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
  constexpr std::uint8_t kEstablished = 1;  // the kernel's TCP_ESTABLISHED
  if (found->idiag_state != kEstablished) return 0;
  unsigned int left = header->nlmsg_len - NLMSG_LENGTH(sizeof *found);
  std::uint32_t not_sent = 0;
  for (auto* part = reinterpret_cast<const rtattr*>(found + 1); RTA_OK(part, left);
       part = RTA_NEXT(part, left)) {
    if (part->rta_type != INET_DIAG_INFO) continue;
    tcp_info info{};
    std::memcpy(&info, RTA_DATA(part), std::min<std::size_t>(RTA_PAYLOAD(part), sizeof info));
    not_sent = info.tcpi_notsent_bytes;
  }
  return not_sent > 0 ? not_sent - 1 : 0;
}

// How much a printer that holds back the end of the stream may read now: what it leaves unread
// (in its buffer and in the sender's queue together) stays above its receive buffer, more than
// its kernel ever takes in without a read, so some of the sender's bytes are never acknowledged.
// The bytes in its buffer are asked for first: they only grow meanwhile, so the sum errs low.
std::size_t ReadableBeforeTheEnd(int client, std::size_t receive_buffer) {
  int unread = 0;
  if (::ioctl(client, SIOCINQ, &unread) != 0 || unread < 0) return 0;
  const std::size_t held = static_cast<std::size_t>(unread) + SenderNotSent(client);
  return held > receive_buffer + 1 ? held - receive_buffer - 1 : 0;
}

}  // namespace

LoopbackListener::LoopbackListener(int family, Behaviour behaviour,
                                   std::chrono::milliseconds reset_after)
    : family_(family), behaviour_(behaviour), reset_after_(reset_after) {
  fd_ = BoundLoopbackSocket(family, &port_);
  if (fd_ < 0) return;
  if (::pipe2(stop_, O_CLOEXEC) != 0 ||
      ::listen(fd_, behaviour == Behaviour::kNeverAccept ? 0 : 4) != 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  if (behaviour == Behaviour::kNeverAccept) {
    // One connection that is never accepted fills a queue of length 0.
    int ignored = 0;
    waiting_client_ = BoundLoopbackSocket(family, &ignored);
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    if (waiting_client_ < 0 ||
        ::connect(waiting_client_, reinterpret_cast<sockaddr*>(&address), size) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    return;
  }
  thread_ = std::thread([this] { Serve(); });
}

LoopbackListener::LoopbackListener(Pace pace)
    : family_(AF_INET), behaviour_(Behaviour::kPaced), pace_(pace) {
  fd_ = BoundLoopbackSocket(AF_INET, &port_);
  if (fd_ < 0) return;
  // Before listen: the accepted connection's buffer, and the window it offers, come from it.
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &pace.receive_buffer, sizeof pace.receive_buffer);
  if (::pipe2(stop_, O_CLOEXEC) != 0 || ::listen(fd_, 4) != 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  thread_ = std::thread([this] { Serve(); });
}

int LoopbackListener::ReceiveBuffer() const {
  int size = 0;
  socklen_t length = sizeof size;
  ::getsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, &length);
  return size;
}

LoopbackListener::~LoopbackListener() {
  if (stop_[1] >= 0) {
    // The wake-up byte: a pipe that cannot take it is already awake. (A cast to void does not
    // quiet the fortified write's warn_unused_result.)
    [[maybe_unused]] const ssize_t woken = ::write(stop_[1], "x", 1);
  }
  if (thread_.joinable()) thread_.join();
  for (const int fd : {fd_, waiting_client_, stop_[0], stop_[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

std::string LoopbackListener::Address() const {
  const std::string port = std::to_string(port_);
  return family_ == AF_INET6 ? "[::1]:" + port : "127.0.0.1:" + port;
}

void LoopbackListener::Finish() {
  if (thread_.joinable()) thread_.join();
}

void LoopbackListener::Serve() {
  if (!Readable(fd_, stop_[0])) return;
  const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  if (behaviour_ == Behaviour::kTakeAll) {
    char block[65536];
    while (Readable(client, stop_[0])) {
      const ssize_t n = ::read(client, block, sizeof block);
      if (n <= 0) break;
      received_.append(block, static_cast<std::size_t>(n));
    }
  } else if (behaviour_ == Behaviour::kPaced) {
    ReadPaced(client);
  } else if (behaviour_ == Behaviour::kTakeNothing) {
    pollfd stop{stop_[0], POLLIN, 0};
    (void)::poll(&stop, 1, kSafetyMilliseconds);
  } else if (behaviour_ == Behaviour::kResetAfter) {
    pollfd stop{stop_[0], POLLIN, 0};
    (void)::poll(&stop, 1, static_cast<int>(reset_after_.count()));
    // A close without lingering sends a reset, whatever the client has sent.
    const linger reset{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  ::close(client);
}

void LoopbackListener::ReadPaced(int client) {
  // A bucket of at most one block: the rate holds over every stretch of time, a slow start
  // included.
  constexpr double kBlock = 1024;
  char block[static_cast<int>(kBlock)];
  double tokens = 0;
  auto last = std::chrono::steady_clock::now();
  int receive_buffer = 0;
  socklen_t length = sizeof receive_buffer;
  ::getsockopt(client, SOL_SOCKET, SO_RCVBUF, &receive_buffer, &length);
  // Holding back the end, the printer reads nothing more once all that is left is what it holds
  // back; it stops after a long time without a read.
  auto last_read = last;
  while (!stop_reading_) {
    const auto now = std::chrono::steady_clock::now();
    tokens = std::min(kBlock, tokens + std::chrono::duration<double>(now - last).count() *
                                           static_cast<double>(pace_.bytes_per_second));
    last = now;
    const std::size_t most =
        pace_.holds_back_the_end
            ? ReadableBeforeTheEnd(client, static_cast<std::size_t>(receive_buffer))
            : std::numeric_limits<std::size_t>::max();
    pollfd stop{stop_[0], POLLIN, 0};
    if (tokens < 1 || most == 0) {
      if (::poll(&stop, 1, 2) != 0) break;
      if (now - last_read > std::chrono::milliseconds(6 * kSafetyMilliseconds)) break;
      continue;
    }
    if (!Readable(client, stop_[0])) break;
    const ssize_t n = ::read(client, block, std::min(static_cast<std::size_t>(tokens), most));
    if (n <= 0) {
      reset_ = n < 0 && errno == ECONNRESET;
      break;
    }
    last_read = now;
    tokens -= static_cast<double>(n);
    received_.append(block, static_cast<std::size_t>(n));
    count_ += static_cast<std::size_t>(n);
  }
  if (stop_reading_) {
    // Longer than any wait of the sender for a printer that takes nothing.
    pollfd stop{stop_[0], POLLIN, 0};
    (void)::poll(&stop, 1, 6 * kSafetyMilliseconds);
  }
  ended_ = true;
}

ClosedLoopbackPort::ClosedLoopbackPort() { fd_ = BoundLoopbackSocket(AF_INET, &port_); }

ClosedLoopbackPort::~ClosedLoopbackPort() {
  if (fd_ >= 0) ::close(fd_);
}

int FreeLoopbackPort() {
  int port = 0;
  const int fd = BoundLoopbackSocket(AF_INET, &port);
  if (fd >= 0) ::close(fd);
  return port;
}

bool LoopbackPortAnswers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}

bool ServerComesUp(pid_t& pid, int port, std::chrono::steady_clock::time_point deadline) {
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return false;
    }
    if (LoopbackPortAnswers(port)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace keldo::test
