#pragma once

#include "platform/step_boundary.h"

namespace keldo {

// A wait for a printer that takes nothing is cut into short slices with a step boundary before
// each: the signal handlers only set flags, and one that arrives just before a wait would
// otherwise be noticed only when the printer moves.
inline constexpr int kWaitSliceMilliseconds = 50;

// Passes a step boundary, then waits one slice for fd to take bytes (or, with fd -1, just one
// slice). Returns true when fd can be written now.
bool WaitOneSlice(int fd, StepBoundary& steps);

}  // namespace keldo
