#pragma once

#include <optional>

#include "platform/run_error.h"

namespace keldo::signal_flags {

// Installs the handlers of SIGINT (STOP), SIGQUIT (the break key), SIGTERM and SIGHUP. Each only
// sets a flag; none restarts the system call it interrupts, so a blocked open, write or read
// returns and the run reaches its step boundary.
void Install();

bool StopPending();
bool TakeStop();
bool BreakPending();
bool TakeBreak();
bool TerminationPending();
// SIGTERM or SIGHUP, as the stop that ends the run.
std::optional<RunStop::Reason> TakeTermination();

}  // namespace keldo::signal_flags
