// socket_reader PORT_FILE: a printer on the loopback address that takes every byte. Listens on
// 127.0.0.1 (a port of the kernel's choice, written to PORT_FILE), accepts one connection, reads
// it to its end, closes it and writes the number of bytes read to standard output.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: socket_reader PORT_FILE\n");
    return 2;
  }
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      listen(listener, 1) != 0) {
    std::perror("socket_reader");
    return 1;
  }
  std::FILE* port_file = std::fopen(argv[1], "w");
  if (port_file == nullptr) return 1;
  std::fprintf(port_file, "%d\n", ntohs(address.sin_port));
  std::fclose(port_file);
  const int connection = accept(listener, nullptr, nullptr);
  if (connection < 0) return 1;
  static char block[1 << 16];
  long long total = 0;
  for (ssize_t n; (n = read(connection, block, sizeof block)) > 0;) total += n;
  close(connection);
  std::printf("%lld\n", total);
  return 0;
}
