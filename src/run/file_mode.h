#pragma once

#include "platform/files.h"
#include "platform/step_boundary.h"
#include "printer/line_output.h"
#include "run/run_state.h"

namespace keldo {

// File mode: ReadFileHeader, then the data items as rows of codesPerRow barcodes side by side
// (computed when 0) until the data file ends. Each row is its text line (or an empty line when
// showDigits is not 1), barHeightLines bar lines and two empty lines. A count below 1 takes one
// item per row, so that every row uses up data.
void PrintFromFile(RunState& state, Files& files, LineOutput& lines, StepBoundary& steps);

}  // namespace keldo
