// paced_printer DIR BYTES_PER_SECOND: a slow printer on 127.0.0.1 for the shell tests. Writes its
// port to DIR/port, reads one connection at the rate through a small receive buffer, and keeps
// the bytes read so far in DIR/count (rewritten whole every few milliseconds) until the stream
// ends; then DIR/end holds "reset" or "end".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/linux/printer/loopback_listener.h"

namespace {

void WriteWhole(const std::string& path, const std::string& text) {
  const std::string part = path + ".part";
  std::FILE* file = std::fopen(part.c_str(), "w");
  if (file == nullptr) return;
  std::fputs(text.c_str(), file);
  std::fclose(file);
  std::rename(part.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: paced_printer DIR BYTES_PER_SECOND\n");
    return 2;
  }
  const std::string dir = argv[1];
  keldo::test::LoopbackListener printer(
      keldo::test::LoopbackListener::Pace{std::strtoul(argv[2], nullptr, 10)});
  if (!printer.ok()) return 1;
  WriteWhole(dir + "/rcvbuf", std::to_string(printer.ReceiveBuffer()) + "\n");
  WriteWhole(dir + "/port", std::to_string(printer.port()) + "\n");
  const auto start = std::chrono::steady_clock::now();
  while (!printer.ended() && std::chrono::steady_clock::now() - start < std::chrono::minutes(3)) {
    WriteWhole(dir + "/count", std::to_string(printer.count()) + "\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  WriteWhole(dir + "/count", std::to_string(printer.count()) + "\n");
  WriteWhole(dir + "/end", printer.reset() ? "reset\n" : "end\n");
  return 0;
}
