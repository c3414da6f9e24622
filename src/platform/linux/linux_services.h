#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/linux/environment_settings.h"
#include "platform/platform.h"
#include "platform/step_boundary.h"

namespace keldo {

// The Linux services of one run, built once at its start from the process's descriptors and
// environment. The step boundary belongs to the run: it is built from the console and keyboard
// by the caller's function, and the printer and the files receive it through its interface.
class LinuxServices {
 public:
  using StepsFactory = std::function<std::unique_ptr<StepBoundary>(Console&, Keyboard&)>;

  // data_on_standard_input: the switches name standard input as the data file (F-), so the keys
  // come from the controlling terminal while keldo is its foreground process group, else there
  // are none; otherwise standard input is the keyboard.
  // settings: keldo's settings, read once at the start of the process.
  LinuxServices(const EnvironmentSettings& settings, const std::string& console_encoding,
                const StepsFactory& make_steps, bool data_on_standard_input = false);
  ~LinuxServices();
  LinuxServices(const LinuxServices&) = delete;
  LinuxServices& operator=(const LinuxServices&) = delete;

  Platform platform();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// The first steps of the process, before anything else is set up or opened: the signal handlers
// (so that a signal at the very start gets keldo's own handling, never the default action),
// SIGPIPE and SIGXFSZ ignored (they arrive as write errors), and /dev/null opened on any of the
// descriptors 0, 1 and 2 that is closed, so that no file (the printer least of all) takes its
// number and console or error text never reaches it.
void PrepareProcess();

// True when standard output was closed when the process started (PrepareProcess put /dev/null
// there).
bool StandardOutputClosedAtStart();

// The console encoding of this process: the KELDO_CONSOLE_ENCODING setting, else the locale's
// character set when it can show Japanese, else UTF-8. Sets the locale from the environment first.
std::string ProcessConsoleEncoding(const char* setting);

// The Linux platform of one run, for every front door: the services a front door has built (its
// settings not yet set), with the settings the run reads, in CP932 from the console encoding
// (bytes that are no text of it as escapes); a setting that is unset is empty, and the run takes
// its default. The one place they are read.
Platform LinuxPlatform(Platform services, const EnvironmentSettings& settings,
                       const std::string& encoding);

}  // namespace keldo
