#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cups/job_messages.h"
#include "platform/error_output.h"
#include "platform/files.h"
#include "platform/linux/environment_settings.h"
#include "platform/linux/terminal/linux_keyboard.h"
#include "platform/printer_device.h"
#include "run/keyboard_step_boundary.h"
#include "settings/command_line.h"

namespace keldo {

// The scheduler's log, its state messages and a printer application's job log are UTF-8,
// whatever the locale of the job.
inline constexpr const char* kJobMessageEncoding = "UTF-8";

// The copies a job asks for; anything that is not a count is one.
int CopiesOf(std::string_view text);

// The raw bytes of one copy of a job's data, opened when the run opens its data file.
using CopyReader = std::function<std::unique_ptr<ByteReader>(StepBoundary& steps)>;

// Asked before each copy (1, 2, ...): 0 to print it, else the exit status that ends the job
// without it (having reported why).
using CopyCheck = std::function<int(int copy)>;

// A job's settings by name, as its queue's or printer's options give them.
using SettingTable = std::vector<std::pair<std::string, std::string>>;

// A job's settings: the table's alone. The options are the job's configuration: neither the
// process environment nor a configuration file of the keldo command is read.
EnvironmentSettings JobSettings(const SettingTable& table);

// A job's settings in a child process, from its environment alone, where the parent put the
// table; no configuration file of the keldo command is read.
EnvironmentSettings JobSettingsOfEnvironment();

// A setting's value, empty when unset.
std::string SettingOf(const EnvironmentSettings& settings, std::string_view name);

// The destination of every copy of a job: opened by the first copy's run, finished (a socket's
// delivery, a CUPS document) and closed by the last one's, so that the copies reach the printer as
// one stream. A run that ends otherwise closes it at once, with the bounded close.
class JobDevice final : public PrinterDevice {
 public:
  explicit JobDevice(std::unique_ptr<PrinterDevice> device) : device_(std::move(device)) {}
  ~JobDevice() override;
  JobDevice(const JobDevice&) = delete;
  JobDevice& operator=(const JobDevice&) = delete;

  void set_last_copy(bool last) { last_copy_ = last; }
  void Open() override;
  void Write(std::span<const std::string_view> pieces, Push push) override {
    device_->Write(pieces, push);
  }
  void Flush() override { device_->Flush(); }
  void Finish() override;
  void CloseWithin() override;

 private:
  std::unique_ptr<PrinterDevice> device_;
  bool last_copy_ = true;
  bool open_ = false;
  bool finished_ = false;  // the current copy's run reached its normal end
};

// The copies of a job: keldo's file mode with the switches (one an argument) on the data that a
// reader gives, converted as keldo converts a data file (KELDO_DATA_ENCODING), the printer bytes to
// a destination (a KELDO_PRN value), no keys and no console. The report and the warnings go to
// their sinks in UTF-8.
class JobRun {
 public:
  JobRun(const char* destination, const EnvironmentSettings& settings, ErrorOutput& report,
         CupsWarnings& warnings);

  // Every copy, until one fails or can_print refuses one; returns the exit status of the last
  // run. Each copy reads the same data, so its warnings are given once.
  int PrintCopies(const CopyReader& next, const std::vector<std::string>& arguments, int copies,
                  const CopyCheck& can_print = {});

 private:
  // One copy; returns the run's exit status. last: no copy follows it.
  int PrintCopy(const CopyReader& next, const CommandLine& line, bool last);

  JobConsole console_;
  SignalsOnlyKeyboard keyboard_;  // nobody types in a job
  KeyboardStepBoundary steps_;
  const char* destination_;
  const EnvironmentSettings& settings_;
  JobDevice device_;
  ErrorOutput& report_;
  CupsWarnings& warnings_;
};

}  // namespace keldo
