#include "platform/linux/terminal/signal_flags.h"

#include <cerrno>
#include <csignal>

#include "platform/linux/terminal/terminal_release.h"

namespace keldo::signal_flags {

volatile std::sig_atomic_t attention = 0;

namespace {

// Set by the handlers, read and cleared by the run's one thread; the only globals that change.
volatile std::sig_atomic_t stop_flag = 0;
volatile std::sig_atomic_t break_flag = 0;
volatile std::sig_atomic_t end_signal = 0;
volatile std::sig_atomic_t continued_flag = 0;

extern "C" void Record(int signal_number) {
  switch (signal_number) {
    case SIGINT: stop_flag = 1; break;
    case SIGQUIT: break_flag = 1; break;
    case SIGCONT: continued_flag = 1; break;
    default: end_signal = signal_number; break;
  }
  attention = 1;
}

// Ctrl+Z: the terminal given back, then the stop that SIGTSTP's default action makes (which the
// kernel leaves out for a process group that no shell could continue), then, once continued,
// the flags that make the run take the terminal again.
extern "C" void GiveBackAndStop(int) {
  const int saved_errno = errno;
  terminal_release::GiveBack();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &default_action, &ours);
  raise(SIGTSTP);  // held while this handler runs: it arrives at the unblock below
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &stop, &before);  // stopped here until SIGCONT
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  terminal_release::MarkTakenAgain();
  continued_flag = 1;
  attention = 1;
  errno = saved_errno;
}

bool Take(volatile std::sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

}  // namespace

void Install() {
  struct sigaction action {};
  action.sa_handler = Record;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCONT}) {
    sigaction(signal_number, &action, nullptr);
  }
  action.sa_handler = GiveBackAndStop;
  sigaction(SIGTSTP, &action, nullptr);
}

bool StopPending() { return stop_flag != 0; }
bool TakeStop() { return Take(stop_flag); }
bool TakeBreak() { return Take(break_flag); }
bool TerminationPending() { return end_signal != 0; }
bool TakeContinued() { return Take(continued_flag); }

std::optional<RunStop::Reason> TakeTermination() {
  const int number = end_signal;
  if (number == 0) return std::nullopt;
  end_signal = 0;
  return number == SIGHUP ? RunStop::Reason::kHangUp : RunStop::Reason::kTerminated;
}

}  // namespace keldo::signal_flags
