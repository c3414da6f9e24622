#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "run/abort_key.h"
#include "run/run.h"
#include "support/memory_files.h"
#include "support/memory_keyboard.h"
#include "support/memory_platform.h"

namespace keldo::test {

// One whole run on the in-memory platform.
struct RunHarness {
  Timeline timeline;
  MemoryConsole console{&timeline};
  MemoryPrinterDevice device{&timeline};
  MemoryErrorOutput errors;
  MemoryFiles files{&timeline};
  MemoryKeyboard keyboard;
  AbortKeyHandler steps{console, keyboard};  // nothing is pending unless a test presses a key
  Diagnostics diagnostics{console, errors};
  PrinterInterface* port = nullptr;
  // The progress row's clock: each reading is `tick` after the one before.
  std::chrono::milliseconds now{0};
  std::chrono::milliseconds tick{40};
  // KELDO_CHECK and KELDO_CODE39 (CP932), unset when empty.
  std::string check_setting;
  std::string code39_setting;
  std::string carriage;  // KELDO_CARRIAGE

  // tail: the command tail in CP932, as the system hands it over.
  int Execute(std::string_view tail) {
    Platform platform{console, errors, device, port, steps, files, keyboard, diagnostics};
    platform.check_setting = check_setting;
    platform.code39_setting = code39_setting;
    platform.carriage_setting = carriage;
    Run run(platform, std::string(tail), [this] { return now += tick; });
    return run.Execute();
  }
};

}  // namespace keldo::test
