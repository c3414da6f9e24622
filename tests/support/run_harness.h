#pragma once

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

  // tail: the command tail in CP932, as the system hands it over.
  int Execute(std::string_view tail) {
    Platform platform{console, errors, device, port, steps, files, keyboard, diagnostics};
    Run run(platform, std::string(tail));
    return run.Execute();
  }
};

}  // namespace keldo::test
