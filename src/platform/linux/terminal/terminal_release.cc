#include "platform/linux/terminal/terminal_release.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>

#include "platform/linux/terminal/write_all.h"
#include "platform/terminal_sequences.h"

namespace keldo::terminal_release {
namespace {

namespace seq = terminal_sequences;

// Written by the run's one thread, read by the handler: each a whole value at any moment.
volatile std::sig_atomic_t modes_fd = -1;
volatile std::sig_atomic_t console_fd = -1;
volatile std::sig_atomic_t bottom_rows = 0;
volatile std::sig_atomic_t cursor_saved = 0;
volatile std::sig_atomic_t taken_again = 0;
termios saved_modes{};  // valid whenever modes_fd is set: written before it

// Escape sequences built without allocation.
class Bytes {
 public:
  void Add(const char* text) {
    while (*text != '\0' && size_ < sizeof bytes_) bytes_[size_++] = *text++;
  }
  void AddNumber(int value) {
    char digits[12];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0 && count < 12);
    while (count > 0 && size_ < sizeof bytes_) bytes_[size_++] = digits[--count];
  }
  void WriteTo(int fd) const { WriteAll(fd, bytes_, size_); }

 private:
  char bytes_[64];
  std::size_t size_ = 0;
};

}  // namespace

void SetModesToGiveBack(int fd, const termios& saved) {
  saved_modes = saved;
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the modes before the descriptor
  modes_fd = fd;
}

void ReleaseModes() { modes_fd = -1; }
void SetConsole(int fd) { console_fd = fd; }
void ReserveBottomRow(int rows) { bottom_rows = rows; }
void SetCursorSaved(bool saved) { cursor_saved = saved ? 1 : 0; }

void GiveBack() {
  const int saved_errno = errno;
  // When keldo is not the job itself but a child of it (a script), the shell takes the terminal
  // back as soon as the job's other processes have stopped, perhaps before this runs. From the
  // background, the tcsetattr (and with `stty tostop` the write) would raise SIGTTOU and stop
  // keldo here; fg's SIGCONT would then be spent on that stop, and the stop that follows would be
  // continued by nobody. With SIGTTOU blocked the kernel lets both through.
  sigset_t tty_output;
  sigemptyset(&tty_output);
  sigaddset(&tty_output, SIGTTOU);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &tty_output, &before);
  if (console_fd >= 0) {
    Bytes bytes;
    // Where the messages end, if the abort question holds it in the terminal's saved cursor.
    if (cursor_saved != 0) bytes.Add(seq::kRestoreCursor);
    if (bottom_rows > 0) {
      // The whole screen scrolls again, and the progress row is erased; the cursor stays.
      bytes.Add(seq::kSaveCursor);
      bytes.Add(seq::kWholeScreen);
      bytes.Add(seq::kCsi);  // the cursor to the bottom row, as CursorTo(bottom_rows, 1)
      bytes.AddNumber(bottom_rows);
      bytes.Add(";1H");
      bytes.Add(seq::kEraseLine);
      bytes.Add(seq::kRestoreCursor);
    }
    bytes.Add(seq::kDefaultColour);
    bytes.WriteTo(console_fd);
  }
  if (modes_fd >= 0) ::tcsetattr(modes_fd, TCSANOW, &saved_modes);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = saved_errno;
}

void MarkTakenAgain() {
  // The region is the whole screen again. (The saved cursor still holds where the messages end.)
  if (bottom_rows > 0) taken_again = 1;
  bottom_rows = 0;
}

bool TakeTakenAgain() {
  if (taken_again == 0) return false;
  taken_again = 0;
  return true;
}

}  // namespace keldo::terminal_release
