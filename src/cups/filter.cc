#include "cups/filter.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cups/filter_options.h"
#include "cups/job_data.h"
#include "cups/job_messages.h"
#include "cups/job_run.h"
#include "cups/pipe_drain.h"
#include "cups/queue_options.h"
#include "platform/linux/environment_settings.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/printer/printer_destinations.h"
#include "platform/linux/terminal/standard_error_output.h"
#include "platform/run_error.h"
#include "run/error_report.h"

namespace keldo {
namespace {

// How long a failed job waits for the scheduler to read its messages before it exits anyway:
// the scheduler takes them within moments even on a loaded machine; a reader that has stopped
// reading must not hold the job for ever.
constexpr std::chrono::seconds kMessagesReadLimit{10};

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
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

// The report of a temporary file that cannot keep standard input for the copies after the first.
std::string KeepingFailureReport(const JobData& data, int copies) {
  const std::string others = copies == 2 ? "copy 2" : "copies 2 to " + std::to_string(copies);
  const std::string folder = ShownSetting(data.temp_dir(), kJobMessageEncoding);
  const char* named = Setting("TMPDIR").empty() ? "" : " (TMPDIR)";
  return ErrorReport(RunError(error::kDeviceIoError, Step::kKeptCopy,
                              "temporary folder " + folder + named +
                                  ", where standard input is kept for " + others + ": " +
                                  std::strerror(data.keeping_error())));
}

// The filter's run, its exit status returned.
int RunFilter(int argc, char** argv) {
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
  const EnvironmentSettings settings = JobSettings(job.settings);
  // A CSV file has no parameter lines: without its column it would be read as a data file.
  if (Setting("CONTENT_TYPE") == "text/csv" && SettingOf(settings, "KELDO_CSV_COLUMN").empty()) {
    messages.Write(
        "ERROR: keldo-cups: a CSV job needs the column of its data: -o CsvColumn=N or "
        "-o CsvColumn=NAME\n");
    return 1;
  }

  const std::string name = DataFileName(argc, argv);
  std::vector<std::string> arguments{"F" + name};
  arguments.insert(arguments.end(), job.switches.begin(), job.switches.end());
  const int copies = CopiesOf(argv[4]);
  JobData data(argc == 7 ? argv[6] : "", copies, Setting("TMPDIR"));
  const CopyReader next = [&data](StepBoundary& steps) { return data.NextCopy(steps); };
  CupsErrorReport report(messages);
  CupsWarnings warnings(messages);
  data.PrepareKeeping();
  // A copy after the first reads the kept file: one that cannot be kept ends the job first.
  const CopyCheck can_print = [&](int) {
    if (data.keeping_error() == 0) return 0;
    report.Write(KeepingFailureReport(data, copies));
    return static_cast<int>(error::kDeviceIoError);
  };
  JobRun run("-", settings, report, warnings);
  return run.PrintCopies(next, arguments, copies, can_print);
}

}  // namespace

int FilterMain(int argc, char** argv) {
  PrepareProcess();
  const int status = RunFilter(argc, argv);
  // CUPS keeps the first ERROR: line as the job's state message only when it reads the line
  // before it sees the exit; else the message is "Filter failed".
  if (status != 0) WaitUntilPipeDrained(STDERR_FILENO, kMessagesReadLimit);
  return status;
}

}  // namespace keldo
