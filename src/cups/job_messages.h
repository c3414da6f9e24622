#pragma once

#include <string_view>

#include "platform/diagnostics.h"
#include "platform/error_output.h"
#include "platform/silent_console.h"

namespace keldo {

// The scheduler reads a filter's standard error line by line, each line's prefix giving its level.
// A job's state message (job-printer-state-message, and the queue's printer-state-message) is the
// latest line of the highest level so far, and once an ERROR: line has set it no later line
// replaces it: the first ERROR: line is what the user sees, when the scheduler reads it before it
// sees the filter's exit (pipe_drain.h).

// The error report as ERROR: lines in its own layout: the Japanese message first, so that it is
// the job's state message, then the report's address and keldo's detail line.
class CupsErrorReport final : public ErrorOutput {
 public:
  explicit CupsErrorReport(ErrorOutput& out) : out_(out) {}
  void Write(std::string_view report) override;

 private:
  ErrorOutput& out_;
};

// keldo's warnings as WARNING: lines ("WARNING: keldo: FILE: line L, item I: ..."); none at all
// once quiet, for a copy after the first, which would only repeat them.
class CupsWarnings final : public WarningOutput {
 public:
  explicit CupsWarnings(ErrorOutput& out) : out_(out) {}
  void Warn(const Warning& warning) override;
  void set_quiet(bool quiet) { quiet_ = quiet; }

 private:
  ErrorOutput& out_;
  bool quiet_ = false;
};

// The console of a job: nobody watches it. Its messages, one for every printed line, are left
// out rather than sent as INFO: lines, which the scheduler would take one by one for the
// printer's state; the abort question, should a SIGINT bring it up, is not shown either.
class JobConsole final : public SilentConsole {};

}  // namespace keldo
