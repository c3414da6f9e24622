#pragma once

#include "platform/diagnostics.h"
#include "platform/step_boundary.h"
#include "printer/line_output.h"
#include "run/run_state.h"

namespace keldo {

// Switch mode: the text line of the datum (when showDigits is 1), barHeightLines bar lines and
// one more line end.
// Data that Code 39 cannot carry, a start/stop character in the data, bars that print nothing
// scannable and a barcode wider than the carriage are printed as they are and warned about.
void PrintSingleBarcode(RunState& state, LineOutput& lines, StepBoundary& steps,
                        Diagnostics& diagnostics);

}  // namespace keldo
