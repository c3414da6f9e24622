#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// A job that was printing when the server last ended, by its printer and id.
struct InterruptedJob {
  std::string printer;
  int id = 0;
  bool operator==(const InterruptedJob&) const = default;
};

// The state file's text with every job that was printing (processing, or processing-stopped)
// when it was saved marked aborted, and those jobs. PAPPL would restore them as printing, with
// no thread to print them: they never end, and the printer's device is then never closed.
struct EndedState {
  std::string text;
  std::vector<InterruptedJob> jobs;
  std::vector<std::string> documents;  // the spool files of those jobs
};
EndedState EndInterruptedJobs(std::string_view state);

// The state file that PAPPL's server subcommand loads for this program: in SNAP_COMMON, else
// root's under /var/lib, else in XDG_CONFIG_HOME, else in HOME's .config, else in the temporary
// folder.
std::string StateFilePath(std::string_view program);

// Before the server loads its state: ends the interrupted jobs of the state file (rewritten in
// place, their spool files removed) and returns them. Nothing when the file cannot be read or
// when a server already answers on the local socket (its jobs may be printing now).
std::vector<InterruptedJob> EndInterruptedJobsOfServer(std::string_view program);

}  // namespace keldo
