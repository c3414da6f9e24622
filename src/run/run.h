#pragma once

#include <string>

#include "platform/platform.h"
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
  // raw_tail: the command tail as the system hands it over (CP932); clock: the time of the
  // progress row.
  Run(Platform& platform, std::string raw_tail, Progress::Clock clock = Progress::SteadyClock);

  // The exit status: 0, the error number after a report, or that of a stop.
  int Execute();

 private:
  void Sequence();

  Platform& platform_;
  std::string raw_tail_;
  RunState state_;
  SystemPrinter system_printer_;
  LineOutput lines_;
  Progress progress_;
};

}  // namespace keldo
