#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/silent_console.h"
#include "printer/line_output.h"
#include "printer/system_printer.h"
#include "run/progress.h"
#include "run/run_state.h"

namespace keldo {

// One run from start to end: settings from the switches or the dialogue, the printer set-up, the
// data file or the single barcode, the closing message. Every way out passes through Execute,
// which reports a run error, closes the printer output and gives the console back.
class Run {
 public:
  // arguments: the program's arguments in CP932, one switch each; clock: the time of the
  // progress row; arguments_shown: the same with the bytes that are no CP932 text as escapes,
  // for the data file's name in diagnostics as the user wrote it (empty: the arguments).
  Run(Platform& platform, std::vector<std::string> arguments,
      Progress::Clock clock = Progress::SteadyClock, std::vector<std::string> arguments_shown = {});

  // The exit status: 0, the error number after a report, or that of a stop.
  int Execute();

 private:
  void Sequence();
  // KELDO_ROW_PITCH and KELDO_PAGE_LENGTH, a warning for each that is no length.
  void ReadLabelLengths();

  Platform& platform_;
  std::vector<std::string> arguments_;
  std::vector<std::string> arguments_shown_;
  RunState state_;
  SilentConsole silent_;
  Console& messages_;  // the console, or with --quiet the silent one
  SystemPrinter system_printer_;
  LineOutput lines_;
  Progress progress_;
};

}  // namespace keldo
