#pragma once

namespace keldo {

// The first argument that makes keldo-printer-app the child process of one job.
inline constexpr const char* kJobChildArgument = "--run-job";

// One job in a process of its own, started by the server for each job:
//   keldo-printer-app --run-job KIND DESTINATION COPIES FILE NAME [SWITCH...]
// KIND is "data" (a keldo data file), "text" (a list, one datum a line), "csv" (a CSV document,
// read as keldo reads one by its KELDO_CSV_ settings) or "raw" (printer bytes, sent as they are);
// DESTINATION a KELDO_PRN value; NAME the data file as the job's diagnostics name it. keldo's
// settings (KELDO_ESCP, KELDO_DATA_ENCODING, KELDO_CHECK, KELDO_CODE39, the labels' and CSV's)
// come from the environment. The printer bytes go to the destination through keldo's own
// destinations; the warnings and the error report go to standard error as WARNING: and ERROR:
// lines, the Japanese message first. Returns the exit status: 0, 2 for bad arguments, else that of
// the run.
int JobChildMain(int argc, char** argv);

}  // namespace keldo
