#include "cups/job_run.h"

#include <algorithm>
#include <cstdlib>

#include "cups/job_messages.h"
#include "cups/no_keys.h"
#include "platform/diagnostics.h"
#include "platform/linux/files/linux_files.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/printer/printer_destinations.h"
#include "run/abort_key.h"
#include "run/run.h"

namespace keldo {
namespace {

// The scheduler's log and its state messages are UTF-8, whatever the locale of the job.
constexpr const char* kMessageEncoding = "UTF-8";

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The data file of one copy's run, whatever name the run opens.
class CopyFiles final : public Files {
 public:
  CopyFiles(const CopyReader& next, LinuxFiles& converter, StepBoundary& steps)
      : next_(next), converter_(converter), steps_(steps) {}

  std::unique_ptr<ByteReader> OpenForReading(std::string_view) override {
    return converter_.Converted(next_(steps_));
  }

 private:
  const CopyReader& next_;
  LinuxFiles& converter_;
  StepBoundary& steps_;
};

}  // namespace

std::vector<std::string> ArgumentsOf(std::string_view tail) {
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < tail.size();) {
    const std::size_t blank = std::min(tail.find(' ', start), tail.size());
    if (blank > start) arguments.emplace_back(tail.substr(start, blank - start));
    start = blank + 1;
  }
  return arguments;
}

int PrintJobCopy(const CopyReader& next, const std::string& tail, const char* destination,
                 ErrorOutput& report, ErrorOutput& warnings) {
  JobConsole console;
  NoKeys keyboard;
  Diagnostics diagnostics(console, warnings);
  AbortKeyHandler steps(console, keyboard);
  const std::unique_ptr<PrinterDevice> device =
      MakePrinterDevice(destination, !StandardOutputClosedAtStart(), steps);
  LinuxFiles converter(kMessageEncoding, steps, Setting("KELDO_DATA_ENCODING"), &diagnostics);
  CopyFiles files(next, converter, steps);
  Platform platform{console,
                    report,
                    *device,
                    nullptr,
                    steps,
                    files,
                    keyboard,
                    diagnostics,
                    DestinationName(destination, kMessageEncoding),
                    Setting("KELDO_ESCP")};
  platform.check_setting = Setting("KELDO_CHECK");
  platform.code39_setting = Setting("KELDO_CODE39");
  Run run(platform, ArgumentsOf(tail));
  return run.Execute();
}

}  // namespace keldo
