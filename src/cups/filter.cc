#include "cups/filter.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cups/filter_options.h"
#include "cups/job_data.h"
#include "cups/job_messages.h"
#include "cups/job_run.h"
#include "cups/queue_options.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/terminal/standard_error_output.h"

namespace keldo {
namespace {

// The data file's name in the job's diagnostics. It stands in the F switch, so it must read as
// one switch: a name with anything but letters, digits and "/._-" is named after the job.
std::string DataFileName(int argc, char** argv) {
  const std::string_view path = argc == 7 ? argv[6] : "";
  const bool plain = !path.empty() && !path.starts_with('-') &&
                     path.find_first_not_of(
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                         "0123456789/._-") == std::string_view::npos;
  if (plain) return std::string(path);
  const std::string_view job = argv[1];
  const bool number = !job.empty() && job.find_first_not_of("0123456789") == std::string_view::npos;
  return number ? "job-" + std::string(job) : "job";
}

}  // namespace

int FilterMain(int argc, char** argv) {
  PrepareProcess();
  StandardErrorOutput messages(kJobMessageEncoding);
  if (argc < 6 || argc > 7) {
    messages.Write("Usage: keldo-cups job user title copies options [file]\n");
    return 1;
  }
  QueueOptions queue;
  std::string failure;
  if (!ReadQueueOptions(std::getenv("PPD"), argv[5], queue, failure)) {
    messages.Write("ERROR: keldo-cups: " + failure + "\n");
    return 1;
  }
  const JobSwitches job = SwitchesOf(queue.command_set, queue.values, queue.defaults);
  for (const std::string& warning : job.warnings) {
    messages.Write("WARNING: keldo-cups: " + warning + "\n");
  }
  // The settings keldo reads from its environment, as a user sets them for `keldo FFILE`.
  for (const auto& [name, value] : job.environment) ::setenv(name.c_str(), value.c_str(), 1);

  const std::string name = DataFileName(argc, argv);
  const std::string tail = "F" + name + " " + job.switches;
  const int copies = CopiesOf(argv[4]);
  const char* temp_dir = std::getenv("TMPDIR");
  JobData data(argc == 7 ? argv[6] : "", copies, temp_dir != nullptr ? temp_dir : "");
  const CopyReader next = [&data](StepBoundary& steps) { return data.NextCopy(steps); };
  CupsErrorReport report(messages);
  CupsWarnings warnings(messages);
  JobRun run("-", report, warnings);
  return run.PrintCopies(next, tail, copies);
}

}  // namespace keldo
