#pragma once

#include <csignal>
#include <optional>

#include "platform/run_error.h"

namespace keldo::signal_flags {

// Installs the handlers of SIGINT (STOP), SIGQUIT (the break key), SIGTERM, SIGHUP, SIGCONT (a
// stopped run goes on) and SIGTSTP (Ctrl+Z: the terminal given back, see terminal_release.h,
// then the stop). Each other only sets a flag; none restarts the system call it interrupts, so a
// blocked open, write or read returns and the run reaches its step boundary. Called first of all at
// start (PrepareProcess), so that a signal at any moment of the run is recorded for its next step
// boundary.
void Install();

// Set by every handler after its own flag, for the inline test at the step boundary; cleared by
// the one who then reads the flags.
extern volatile std::sig_atomic_t attention;

bool StopPending();
bool TakeStop();
bool TakeBreak();
bool TerminationPending();
// True once after a SIGCONT: the run was stopped (Ctrl+Z) and goes on.
bool TakeContinued();
// SIGTERM or SIGHUP, as the stop that ends the run.
std::optional<RunStop::Reason> TakeTermination();

}  // namespace keldo::signal_flags
