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

// The scheduler's log and its state messages are UTF-8, whatever the locale of the job.
constexpr const char* kMessageEncoding = "UTF-8";

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The copies the scheduler asks for; anything that is not a count is one.
int CopiesOf(std::string_view text) {
  int copies = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || copies > 99999) return 1;
    copies = copies * 10 + (c - '0');
  }
  return copies > 0 ? copies : 1;
}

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
  StandardErrorOutput messages(kMessageEncoding);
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
  JobData data(argc == 7 ? argv[6] : "", copies, Setting("TMPDIR"));
  const CopyReader next = [&data](StepBoundary& steps) { return data.NextCopy(steps); };
  CupsErrorReport report(messages);
  CupsWarnings warnings(messages);
  JobRun run("-", report, warnings);
  for (int copy = 1; copy <= copies; ++copy) {
    warnings.set_quiet(copy > 1);  // each copy reads the same data: its warnings, once
    const int status = run.PrintCopy(next, tail, copy == copies);
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace keldo
