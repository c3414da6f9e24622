/*
 * Turns signals into flags that the run reads at its own pace. Record sets the flag for the signal
 * and then attention, so a poller can watch one variable; the Take functions clear what they
 * report, the Pending ones leave it set.
 */
#include "platform/linux/signal_flags.h"

#include <csignal>

namespace keldo::signal_flags {

// No Take function clears this; the keyboards' EventPending does, before it reads the flags.
volatile std::sig_atomic_t attention = 0;

namespace {

// Set by the handlers, read and cleared by the run's one thread; the only globals that change.
volatile std::sig_atomic_t stop_flag = 0;
volatile std::sig_atomic_t break_flag = 0;
// The signal's number, 0 for none: a SIGHUP after an untaken SIGTERM replaces it.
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

// Signals of one kind that arrive before the flag is taken count once.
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
