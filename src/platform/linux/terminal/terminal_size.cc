/*
 * Reads the terminal's size on request; a SIGWINCH only sets a flag, which tells the caller to
 * read it again.
 */
#include "platform/linux/terminal/terminal_size.h"

#include <sys/ioctl.h>

#include <csignal>

namespace keldo {
namespace {

volatile std::sig_atomic_t resized_flag = 0;

extern "C" void RecordResize(int) { resized_flag = 1; }

}  // namespace

ScreenSize ReadTerminalSize(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return ScreenSize{size.ws_row, size.ws_col};
}

void WatchTerminalSize() {
  struct sigaction action {};
  action.sa_handler = RecordResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
}

bool TakeTerminalResized() {
  if (resized_flag == 0) return false;
  // Cleared before the caller reads the size, so a change during that read is still reported next
  // time.
  resized_flag = 0;
  return true;
}

}  // namespace keldo
