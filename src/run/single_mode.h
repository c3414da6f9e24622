#pragma once

#include "platform/step_boundary.h"
#include "printer/line_output.h"
#include "run/run_state.h"

namespace keldo {

// Switch mode: the text line of the datum (when showDigits is 1), barHeightLines bar lines and
// one more line end.
void PrintSingleBarcode(RunState& state, LineOutput& lines, StepBoundary& steps);

}  // namespace keldo
