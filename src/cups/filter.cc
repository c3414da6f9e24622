#include "cups/filter.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cups/filter_options.h"
#include "cups/job_data.h"
#include "cups/job_messages.h"
#include "cups/no_keys.h"
#include "cups/pipe_drain.h"
#include "cups/queue_options.h"
#include "platform/diagnostics.h"
#include "platform/linux/environment_settings.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/printer/printer_destinations.h"
#include "platform/linux/terminal/standard_error_output.h"
#include "platform/run_error.h"
#include "run/abort_key.h"
#include "run/error_report.h"
#include "run/run.h"

namespace keldo {
namespace {

// The scheduler's log and its state messages are UTF-8, whatever the locale of the job.
constexpr const char* kMessageEncoding = "UTF-8";

// How long a failed job waits for the scheduler to read its messages before it exits anyway:
// the scheduler takes them within moments even on a loaded machine; a reader that has stopped
// reading must not hold the job for ever.
constexpr std::chrono::seconds kMessagesReadLimit{10};

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string Setting(const EnvironmentSettings& settings, std::string_view name) {
  const char* value = settings.Get(name);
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

// The switches, one an argument as keldo's command line has them: the name and the options'
// values are single words, so the tail is cut at its blanks.
std::vector<std::string> ArgumentsOf(std::string_view tail) {
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < tail.size();) {
    const std::size_t blank = std::min(tail.find(' ', start), tail.size());
    if (blank > start) arguments.emplace_back(tail.substr(start, blank - start));
    start = blank + 1;
  }
  return arguments;
}

// The report of a temporary file that cannot keep standard input for the copies after the first.
std::string KeepingFailureReport(const JobData& data, int copies) {
  const std::string others = copies == 2 ? "copy 2" : "copies 2 to " + std::to_string(copies);
  const std::string folder = ShownSetting(data.temp_dir(), kMessageEncoding);
  const char* named = Setting("TMPDIR").empty() ? "" : " (TMPDIR)";
  return ErrorReport(RunError(error::kDeviceIoError, Step::kKeptCopy,
                              "temporary folder " + folder + named +
                                  ", where standard input is kept for " + others + ": " +
                                  std::strerror(data.keeping_error())));
}

// One copy: keldo's run on the job's services, the destination keldo's standard output.
int PrintCopy(JobData& data, const std::string& tail, const EnvironmentSettings& settings,
              ErrorOutput& report, ErrorOutput& warnings) {
  JobConsole console;
  NoKeys keyboard;
  Diagnostics diagnostics(console, warnings);
  AbortKeyHandler steps(console, keyboard);
  const std::unique_ptr<PrinterDevice> device =
      MakePrinterDevice("-", !StandardOutputClosedAtStart(), steps);
  LinuxFiles converter(kMessageEncoding, steps, Setting(settings, "KELDO_DATA_ENCODING"),
                       &diagnostics);
  JobFiles files(data, converter, steps);
  Platform platform{console,
                    report,
                    *device,
                    nullptr,
                    steps,
                    files,
                    keyboard,
                    diagnostics,
                    DestinationName("-", kMessageEncoding),
                    Setting(settings, "KELDO_ESCP")};
  platform.check_setting = Setting(settings, "KELDO_CHECK");
  platform.code39_setting = Setting(settings, "KELDO_CODE39");
  platform.labels = ReadLabelSettings(settings, kMessageEncoding);
  Run run(platform, ArgumentsOf(tail));
  return run.Execute();
}

// The filter's run, its exit status returned.
int RunFilter(int argc, char** argv) {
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
  // From the environment alone: the queue's options are the filter's configuration, and no
  // configuration file of the keldo command is read.
  const EnvironmentSettings settings([](const char* name) { return std::getenv(name); }, {});
  // A CSV file has no parameter lines: without its column it would be read as a data file.
  if (Setting("CONTENT_TYPE") == "text/csv" && Setting(settings, "KELDO_CSV_COLUMN").empty()) {
    messages.Write(
        "ERROR: keldo-cups: a CSV job needs the column of its data: -o CsvColumn=N or "
        "-o CsvColumn=NAME\n");
    return 1;
  }

  const std::string name = DataFileName(argc, argv);
  const std::string tail = "F" + name + " " + job.switches;
  const int copies = CopiesOf(argv[4]);
  JobData data(argc == 7 ? argv[6] : "", copies, Setting("TMPDIR"));
  CupsErrorReport report(messages);
  CupsWarnings warnings(messages);
  data.PrepareKeeping();
  for (int copy = 1; copy <= copies; ++copy) {
    if (data.keeping_error() != 0) {
      report.Write(KeepingFailureReport(data, copies));
      return error::kDeviceIoError;
    }
    warnings.set_quiet(copy > 1);  // each copy reads the same data: its warnings, once
    const int status = PrintCopy(data, tail, settings, report, warnings);
    if (status != 0) return status;
  }
  return 0;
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
