#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/keyboard_step_boundary.h"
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
  KeyboardStepBoundary steps{console, keyboard};  // nothing is pending unless a test presses a key
  TerminalWarnings warnings{errors};
  Diagnostics diagnostics{console, warnings};
  PrinterInterface* port = nullptr;
  // The progress row's clock: each reading is `tick` after the one before.
  std::chrono::milliseconds now{0};
  std::chrono::milliseconds tick{40};
  // KELDO_CHECK and KELDO_CODE39 (CP932), unset when empty.
  std::string check_setting;
  std::string code39_setting;
  std::string carriage;  // KELDO_CARRIAGE
  bool quiet = false;    // --quiet
  LabelSettings labels;  // KELDO_ROW_PITCH, KELDO_PAGE_LENGTH, KELDO_CSV_*

  // arguments: the program's arguments in CP932, one switch each.
  int ExecuteArguments(std::vector<std::string> arguments) {
    Platform platform{console, errors, device, port, steps, files, keyboard, diagnostics};
    platform.check_setting = check_setting;
    platform.code39_setting = code39_setting;
    platform.carriage_setting = carriage;
    platform.quiet = quiet;
    platform.labels = labels;
    Run run(platform, ReadCommandLine(arguments), [this] { return now += tick; });
    return run.Execute();
  }
  // tail: the switches in CP932, cut into arguments at its blanks as a shell cuts a line.
  int Execute(std::string_view tail) {
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start <= tail.size();) {
      const std::size_t blank = std::min(tail.find(' ', start), tail.size());
      if (blank > start) arguments.emplace_back(tail.substr(start, blank - start));
      start = blank + 1;
    }
    return ExecuteArguments(std::move(arguments));
  }
};

}  // namespace keldo::test
