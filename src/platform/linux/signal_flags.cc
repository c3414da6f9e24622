#include "platform/linux/signal_flags.h"

#include <csignal>

namespace keldo::signal_flags {

volatile std::sig_atomic_t attention = 0;

namespace {

// Set by the handlers, read and cleared by the run's one thread; the only globals that change.
volatile std::sig_atomic_t stopFlag = 0;
volatile std::sig_atomic_t breakFlag = 0;
volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t continuedFlag = 0;

extern "C" void Record(int signal_number) {
  switch (signal_number) {
    case SIGINT: stopFlag = 1; break;
    case SIGQUIT: breakFlag = 1; break;
    case SIGCONT: continuedFlag = 1; break;
    default: endSignal = signal_number; break;
  }
  attention = 1;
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
}

bool StopPending() { return stopFlag != 0; }
bool TakeStop() { return Take(stopFlag); }
bool TakeBreak() { return Take(breakFlag); }
bool TerminationPending() { return endSignal != 0; }
bool TakeContinued() { return Take(continuedFlag); }

std::optional<RunStop::Reason> TakeTermination() {
  const int number = endSignal;
  if (number == 0) return std::nullopt;
  endSignal = 0;
  return number == SIGHUP ? RunStop::Reason::kHangUp : RunStop::Reason::kTerminated;
}

}  // namespace keldo::signal_flags
