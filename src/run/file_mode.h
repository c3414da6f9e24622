#pragma once

#include "platform/diagnostics.h"
#include "platform/files.h"
#include "platform/step_boundary.h"
#include "printer/line_output.h"
#include "run/progress.h"
#include "run/run_state.h"

namespace keldo {

// File mode: ReadFileHeader, then the data items as rows of codesPerRow barcodes side by side
// (computed when 0) until the data file ends. Each row is its text line (or an empty line when
// showDigits is not 1), barHeightLines bar lines and two empty lines. A count below 1 takes one
// item per row, so that every row uses up data.
// What the old design prints quietly is printed as it is and warned about: data that Code 39
// cannot carry or that hold its start/stop character, parameter lines without a separator, a
// command set other than the set-up's, bars that print nothing scannable, and, once a run, rows
// whose barcodes lack a quiet zone or that are wider than the carriage. A failure names the file
// and the item. `progress`, when given, is fed each printed row; the caller ends it.
void PrintFromFile(RunState& state, Files& files, LineOutput& lines, StepBoundary& steps,
                   Diagnostics& diagnostics, Progress* progress = nullptr);

}  // namespace keldo
