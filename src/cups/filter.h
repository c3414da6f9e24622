#pragma once

namespace keldo {

// The CUPS filter: `keldo-cups job user title copies options [file]`. Runs keldo's file mode on
// the job's data file once for each copy, the printer bytes on standard output and the messages
// on standard error with the scheduler's prefixes. Returns the exit status: 0, 1 for arguments
// or a PPD it cannot use, else that of the copy that failed (its error number).
int FilterMain(int argc, char** argv);

}  // namespace keldo
