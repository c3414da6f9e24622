#pragma once

#include <termios.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/run_error.h"
#include "platform/text_encoding.h"

namespace keldo {

// Standard input as the keyboard. On a terminal: single keys without echo, lines with the
// terminal's line editor, Ctrl+S looked for now and then while the run goes on. Otherwise: a key
// is the first character of the next line. STOP, the break key and the ending signals arrive as
// signals (signal_flags.h).
class LinuxKeyboard final : public Keyboard {
 public:
  // encoding: the console encoding; echo_on_console: the terminal that echoes typed lines is the
  // console itself; owns_fd: the descriptor is closed with the keyboard.
  LinuxKeyboard(int fd, const std::string& encoding, bool echo_on_console, bool owns_fd = false);
  ~LinuxKeyboard() override;
  LinuxKeyboard(const LinuxKeyboard&) = delete;
  LinuxKeyboard& operator=(const LinuxKeyboard&) = delete;

  bool EventPending() override;
  const volatile std::sig_atomic_t* AttentionFlag() const override;
  bool TakeStop() override;
  bool TakePause() override;
  std::optional<RunStop::Reason> TakeTermination() override;
  KeyboardInput ReadKey() override;
  KeyboardInput ReadLine(const std::function<void()>& ready) override;
  void GiveBack() override;

  // A STOP was taken since the start, and the run went on past its question (answered N).
  bool StopTaken() const { return stop_taken_; }

 private:
  enum class Fill { kData, kEnd, kInterrupted };
  // Reads what standard input has into pending_, waiting for at least one byte.
  Fill FillPending();
  // The next line's bytes, without its line end; `key_wait` decides what a signal does.
  KeyboardInput NextLine(bool key_wait);
  KeyboardInput TerminalKey();
  void LookForPauseKey();
  void SetModes(const termios& modes);
  // After a stop (Ctrl+Z) and fg the shell has put back its own modes: keldo's are set again.
  void ResumeModes();

  int fd_;
  bool owns_fd_;
  bool terminal_;
  bool echo_on_console_;
  std::string encoding_;
  EncodingConverter to_sjis_;
  termios saved_{};
  termios run_modes_{};
  termios line_modes_{};
  bool modes_changed_ = false;
  const termios* current_modes_ = &run_modes_;
  std::string pending_;      // read but not yet used: typed ahead, or the rest of piped input
  std::size_t scanned_ = 0;  // how much of pending_ is known to hold no line end
  bool at_end_ = false;
  bool pause_ = false;
  bool stop_taken_ = false;
  std::chrono::steady_clock::time_point last_look_{};
};

// No keys at all: the data file is standard input and no terminal is keldo's to read (none, or
// keldo is not its foreground process group, which a read or a change of modes would stop).
// SIGINT ends the run as a confirmed abort, since nobody can answer the question; nothing is
// ever typed.
class SignalsOnlyKeyboard final : public Keyboard {
 public:
  bool EventPending() override;
  const volatile std::sig_atomic_t* AttentionFlag() const override;
  bool TakeStop() override { return false; }
  bool TakePause() override { return false; }
  std::optional<RunStop::Reason> TakeTermination() override;
  KeyboardInput ReadKey() override { return {}; }
  KeyboardInput ReadLine(const std::function<void()>& ready) override;
  void GiveBack() override {}
};

// The keyboard of a run whose data file is standard input: the controlling terminal (/dev/tty)
// while keldo is its foreground process group, else none. Its keyboard, when there is one, is
// also set in `terminal`, for StopTaken. console_is_terminal: the console is a terminal, which
// then echoes typed lines.
std::unique_ptr<Keyboard> ControllingTerminalKeyboard(const std::string& encoding,
                                                      bool console_is_terminal,
                                                      LinuxKeyboard*& terminal);

}  // namespace keldo
