/*
 * Runs a job's copies one after another, each as a fresh Run with its own Platform, while JobRun
 * keeps one device, step boundary and pair of message sinks for them all. PrintCopy tells
 * JobDevice before each run whether the copy is the last; from that and from the run's Finish,
 * JobDevice decides whether CloseWithin really closes. CopyFiles fetches a copy's bytes only when
 * the run opens its data file.
 */
#include "cups/job_run.h"

#include <cstdlib>

#include "platform/diagnostics.h"
#include "platform/linux/files/linux_files.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/printer/printer_destinations.h"
#include "run/run.h"

namespace keldo {
namespace {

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

EnvironmentSettings JobSettings(const SettingTable& table) {
  // The lookup holds the table by reference and returns pointers into its strings; of two entries
  // with one name, the first counts.
  return EnvironmentSettings(
      [&table](const char* name) -> const char* {
        for (const auto& [setting, value] : table) {
          if (setting == name) return value.c_str();
        }
        return nullptr;
      },
      {});
}

EnvironmentSettings JobSettingsOfEnvironment() {
  return EnvironmentSettings([](const char* name) { return std::getenv(name); }, {});
}

std::string SettingOf(const EnvironmentSettings& settings, std::string_view name) {
  const char* value = settings.Get(name);
  return value != nullptr ? value : "";
}

int CopiesOf(std::string_view text) {
  int copies = 0;
  for (char c : text) {
    // Tested before the multiplication, so copies cannot overflow: "999999" is accepted, while
    // "1000000" meets its last digit with copies at 100000 and gives 1.
    if (c < '0' || c > '9' || copies > 99999) return 1;
    copies = copies * 10 + (c - '0');
  }
  return copies > 0 ? copies : 1;
}

JobDevice::~JobDevice() {
  if (open_) device_->CloseWithin();
}

void JobDevice::Open() {
  if (open_) return;
  device_->Open();
  // Set only once the device has opened: after a throw the destructor has nothing to close.
  open_ = true;
}

void JobDevice::Finish() {
  finished_ = true;
  if (last_copy_) device_->Finish();
}

void JobDevice::CloseWithin() {
  // Copy 1 of 2 that called Finish leaves the device open for copy 2; without Finish it is closed
  // here, whatever copies remain. The flag is cleared each time, so that one copy's normal end
  // does not count for the next.
  const bool more = finished_ && !last_copy_;
  finished_ = false;
  if (more || !open_) return;
  open_ = false;
  device_->CloseWithin();
}

JobRun::JobRun(const char* destination, const EnvironmentSettings& settings, ErrorOutput& report,
               CupsWarnings& warnings)
    : steps_(console_, keyboard_),
      destination_(destination),
      settings_(settings),
      device_(MakePrinterDevice(destination, !StandardOutputClosedAtStart(), steps_)),
      report_(report),
      warnings_(warnings) {}

int JobRun::PrintCopies(const CopyReader& next, const std::vector<std::string>& arguments,
                        int copies, const CopyCheck& can_print) {
  const CommandLine line = ReadCommandLine(arguments);
  for (int copy = 1; copy <= copies; ++copy) {
    if (can_print) {
      if (const int refused = can_print(copy); refused != 0) return refused;
    }
    warnings_.set_quiet(copy > 1);
    const int status = PrintCopy(next, line, copy == copies);
    if (status != 0) return status;
  }
  return 0;
}

int JobRun::PrintCopy(const CopyReader& next, const CommandLine& line, bool last) {
  device_.set_last_copy(last);
  Diagnostics diagnostics(console_, warnings_);
  LinuxFiles converter(kJobMessageEncoding, steps_, SettingOf(settings_, "KELDO_DATA_ENCODING"),
                       &diagnostics);
  CopyFiles files(next, converter, steps_);
  Platform platform =
      LinuxPlatform({console_, report_, device_, nullptr, steps_, files, keyboard_, diagnostics,
                     DestinationName(destination_, kJobMessageEncoding)},
                    settings_, kJobMessageEncoding);
  Run run(platform, line);
  return run.Execute();
}

}  // namespace keldo
