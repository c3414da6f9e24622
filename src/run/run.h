#pragma once

#include "platform/platform.h"
#include "platform/silent_console.h"
#include "printer/line_output.h"
#include "printer/system_printer.h"
#include "run/progress.h"
#include "run/run_state.h"
#include "settings/command_line.h"

namespace keldo {

// One run from start to end: settings from the switches or the dialogue, the printer set-up, the
// data file or the single barcode, the closing message. Every way out passes through Execute,
// which reports a run error, closes the printer output and gives the console back.
class Run {
 public:
  // line: the program's switches, read once by the front door; clock: the time of the progress
  // row.
  Run(Platform& platform, CommandLine line, Progress::Clock clock = Progress::SteadyClock);

  // The exit status: 0, the error number after a report, or that of a stop.
  int Execute();

 private:
  void Sequence();
  // KELDO_ROW_PITCH and KELDO_PAGE_LENGTH, a warning for each that is no length.
  void ReadLabelLengths();

  Platform& platform_;
  CommandLine line_;
  RunState state_;
  SilentConsole silent_;
  Console& messages_;  // the console, or with --quiet the silent one
  SystemPrinter system_printer_;
  LineOutput lines_;
  Progress progress_;
};

}  // namespace keldo
