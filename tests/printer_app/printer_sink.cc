// A network printer for the printer application's tests: listens on 127.0.0.1 on a port of the
// system's choosing, writes the port to PORT_FILE, and takes one connection after another, each
// connection's bytes to DIR/N.prn (N from 1), DIR/N.done once the peer ended its stream.
// "hold" accepts and never reads, as a printer that takes nothing; "hold-first" holds the first
// connection so (open, never read) and takes the later ones. It ends at SIGTERM, or after
// five minutes without a connection, so a test that goes wrong leaves nothing behind.
// Usage: printer_sink PORT_FILE DIR [hold|hold-first]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

constexpr int kIdleMs = 300 * 1000;

int Listen(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(fd, 8) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size)) {
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool Take(int connection, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  char buffer[65536];
  for (;;) {
    pollfd ready{connection, POLLIN, 0};
    if (::poll(&ready, 1, kIdleMs) <= 0) return false;
    const ssize_t got = ::read(connection, buffer, sizeof buffer);
    if (got <= 0) return got == 0;
    out.write(buffer, got);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: printer_sink PORT_FILE DIR [hold|hold-first]\n");
    return 2;
  }
  const bool hold = argc > 3 && std::string_view(argv[3]) == "hold";
  const bool hold_first = argc > 3 && std::string_view(argv[3]) == "hold-first";
  int port = 0;
  const int listener = Listen(port);
  if (listener < 0) {
    std::perror("printer_sink: listen");
    return 1;
  }
  const std::string port_file = argv[1];
  std::ofstream(port_file + ".new") << port << "\n";
  std::rename((port_file + ".new").c_str(), port_file.c_str());
  for (int job = 1;; ++job) {
    pollfd ready{listener, POLLIN, 0};
    if (::poll(&ready, 1, kIdleMs) <= 0) return 0;
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    const std::string base = std::string(argv[2]) + "/" + std::to_string(job);
    if (hold) {
      std::ofstream held(base + ".held");  // the test waits for it
      ::pause();
    }
    if (hold_first && job == 1) {
      std::ofstream held(base + ".held");
      continue;  // the connection stays open, unread
    }
    const bool ended = Take(connection, base + ".prn");
    ::close(connection);
    if (ended) std::ofstream(base + ".done");
  }
}
