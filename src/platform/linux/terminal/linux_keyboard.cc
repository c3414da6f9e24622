#include "platform/linux/terminal/linux_keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "platform/key_bytes.h"
#include "platform/linux/terminal/signal_flags.h"
#include "platform/linux/terminal/terminal_modes.h"
#include "platform/linux/terminal/terminal_release.h"
#include "platform/run_error.h"

namespace keldo {
namespace {

// How often a terminal is looked at for Ctrl+S while the run goes on: a step boundary costs a
// clock read, the terminal a system call at most this often.
constexpr auto kLookInterval = std::chrono::milliseconds(50);
constexpr char kPauseKey = 0x13;  // Ctrl+S

KeyboardInput Input(KeyboardInput::Kind kind, std::string text = {}) {
  KeyboardInput input;
  input.kind = kind;
  input.text = std::move(text);
  return input;
}

}  // namespace

LinuxKeyboard::LinuxKeyboard(int fd, const std::string& encoding, bool echo_on_console,
                             bool owns_fd)
    : fd_(fd),
      owns_fd_(owns_fd),
      terminal_(::isatty(fd) == 1),
      echo_on_console_(echo_on_console),
      encoding_(encoding),
      to_sjis_("CP932", encoding) {
  if (terminal_ && ::tcgetattr(fd_, &saved_) == 0) {
    run_modes_ = RunModes(saved_);
    line_modes_ = LineModes(saved_);
    terminal_release::SetModesToGiveBack(fd_, saved_);  // a stop (Ctrl+Z) gives these back
    SetModes(run_modes_);
    modes_changed_ = true;
  } else {
    terminal_ = false;
  }
}

LinuxKeyboard::~LinuxKeyboard() {
  GiveBack();
  if (owns_fd_) ::close(fd_);
}

void LinuxKeyboard::GiveBack() {
  if (!modes_changed_) return;
  ::tcsetattr(fd_, TCSANOW, &saved_);
  terminal_release::ReleaseModes();
  modes_changed_ = false;
}

void LinuxKeyboard::SetModes(const termios& modes) {
  current_modes_ = &modes;
  ::tcsetattr(fd_, TCSANOW, &modes);
}

void LinuxKeyboard::ResumeModes() {
  if (signal_flags::TakeContinued() && modes_changed_) ::tcsetattr(fd_, TCSANOW, current_modes_);
}

const volatile std::sig_atomic_t* LinuxKeyboard::AttentionFlag() const {
  return &signal_flags::attention;
}

bool LinuxKeyboard::EventPending() {
  signal_flags::attention = 0;  // before the flags are read: a signal from here on sets it again
  ResumeModes();
  if (signal_flags::StopPending() || signal_flags::TerminationPending() || pause_) return true;
  if (!terminal_) return false;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_look_ < kLookInterval) return false;
  last_look_ = now;
  LookForPauseKey();
  return pause_;
}

void LinuxKeyboard::LookForPauseKey() {
  pollfd waiting{fd_, POLLIN, 0};
  if (::poll(&waiting, 1, 0) <= 0 || (waiting.revents & POLLIN) == 0) return;
  char buffer[256];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n <= 0) return;
  // Other keys are kept for the next read; Ctrl+S is no byte of any multi-byte character.
  for (ssize_t i = 0; i < n; ++i) {
    if (buffer[i] == kPauseKey) {
      pause_ = true;
    } else {
      pending_.push_back(buffer[i]);
    }
  }
}

bool LinuxKeyboard::TakeStop() {
  if (!signal_flags::TakeStop()) return false;
  stop_taken_ = true;
  return true;
}

bool LinuxKeyboard::TakePause() { return std::exchange(pause_, false); }

std::optional<RunStop::Reason> LinuxKeyboard::TakeTermination() {
  return signal_flags::TakeTermination();
}

LinuxKeyboard::Fill LinuxKeyboard::FillPending() {
  if (at_end_) return Fill::kEnd;
  ResumeModes();
  char buffer[4096];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    pending_.append(buffer, static_cast<std::size_t>(n));
    return Fill::kData;
  }
  if (n < 0 && errno == EINTR) return Fill::kInterrupted;
  if (!terminal_) at_end_ = true;  // a terminal's Ctrl+D ends one read, a pipe's end is final
  return Fill::kEnd;
}

KeyboardInput LinuxKeyboard::ReadKey() {
  if (terminal_) return TerminalKey();
  KeyboardInput line = NextLine(/*key_wait=*/true);
  if (line.kind != KeyboardInput::Kind::kText) return line;
  // An empty line is a key that answers nothing: the Return key.
  line.text = line.text.empty() ? std::string("\r") : std::string(FirstSjisCharacter(line.text));
  return line;
}

KeyboardInput LinuxKeyboard::TerminalKey() {
  for (;;) {
    if (!pending_.empty()) {
      const auto lead = static_cast<unsigned char>(pending_[0]);
      const std::size_t length =
          lead == 0x1B ? EscapeKeyLength(pending_) : KeyLength(encoding_, lead);
      if (pending_.size() >= length) {
        std::string key = to_sjis_.Convert(std::string_view(pending_).substr(0, length));
        pending_.erase(0, length);
        scanned_ = 0;
        return Input(KeyboardInput::Kind::kText, std::move(key));
      }
    }
    switch (FillPending()) {
      case Fill::kData: break;
      case Fill::kInterrupted:
        if (signal_flags::StopPending() || signal_flags::TerminationPending()) {
          return Input(KeyboardInput::Kind::kInterrupted);
        }
        break;
      case Fill::kEnd:
        if (pending_.empty()) return Input(KeyboardInput::Kind::kEnd);
        scanned_ = 0;
        return Input(KeyboardInput::Kind::kText, to_sjis_.Convert(std::exchange(pending_, {})));
    }
  }
}

KeyboardInput LinuxKeyboard::ReadLine(const std::function<void()>& ready) {
  if (terminal_) SetModes(line_modes_);
  ready();
  if (signal_flags::TakeBreak()) {
    if (terminal_) SetModes(run_modes_);
    return Input(KeyboardInput::Kind::kBreak);
  }
  KeyboardInput line = NextLine(/*key_wait=*/false);
  if (terminal_) SetModes(run_modes_);
  if (line.kind == KeyboardInput::Kind::kText) {
    line.echoed = terminal_ && echo_on_console_;
    if (terminal_) std::erase(line.text, kPauseKey);  // no pause while the line editor has it
  }
  return line;
}

KeyboardInput LinuxKeyboard::NextLine(bool key_wait) {
  for (;;) {
    // Only what came since the last look is searched, so a long line costs its length once.
    const std::size_t end = pending_.find('\n', std::min(scanned_, pending_.size()));
    scanned_ = end == std::string::npos ? pending_.size() : 0;
    if ((end == std::string::npos ? pending_.size() : end) > kStringLimit) {
      pending_.clear();
      scanned_ = 0;
      throw RunError(error::kOutOfStringSpace, Step::kTypedLine, LongerThanTheLimit("typed line"));
    }
    if (end != std::string::npos) {
      std::string_view raw = std::string_view(pending_).substr(0, end);
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      std::string text = to_sjis_.Convert(raw);
      pending_.erase(0, end + 1);
      return Input(KeyboardInput::Kind::kText, std::move(text));
    }
    switch (FillPending()) {
      case Fill::kData: break;
      case Fill::kInterrupted:
        if (signal_flags::TerminationPending() || (key_wait && signal_flags::StopPending())) {
          return Input(KeyboardInput::Kind::kInterrupted);
        }
        if (!key_wait && signal_flags::TakeBreak()) return Input(KeyboardInput::Kind::kBreak);
        break;  // a STOP while a line is typed waits for the Return
      case Fill::kEnd:
        if (pending_.empty()) return Input(KeyboardInput::Kind::kEnd);
        pending_.push_back('\n');  // a last line without its line end
        break;
    }
  }
}

bool SignalsOnlyKeyboard::EventPending() {
  signal_flags::attention = 0;  // before the flags are read: a signal from here on sets it again
  return signal_flags::StopPending() || signal_flags::TerminationPending();
}

const volatile std::sig_atomic_t* SignalsOnlyKeyboard::AttentionFlag() const {
  return &signal_flags::attention;
}

std::optional<RunStop::Reason> SignalsOnlyKeyboard::TakeTermination() {
  if (auto end = signal_flags::TakeTermination()) return end;
  if (signal_flags::TakeStop()) return RunStop::Reason::kAborted;
  return std::nullopt;
}

KeyboardInput SignalsOnlyKeyboard::ReadLine(const std::function<void()>& ready) {
  ready();
  return {};
}

std::unique_ptr<Keyboard> ControllingTerminalKeyboard(const std::string& encoding,
                                                      bool console_is_terminal,
                                                      LinuxKeyboard*& terminal) {
  terminal = nullptr;
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::make_unique<SignalsOnlyKeyboard>();
  // Asked before the terminal is touched: a background job that read it or set its modes would
  // be stopped (SIGTTIN, SIGTTOU).
  if (::tcgetpgrp(fd) != ::getpgrp()) {
    ::close(fd);
    return std::make_unique<SignalsOnlyKeyboard>();
  }
  auto keyboard = std::make_unique<LinuxKeyboard>(fd, encoding, console_is_terminal,
                                                  /*owns_fd=*/true);
  terminal = keyboard.get();
  return keyboard;
}

}  // namespace keldo
