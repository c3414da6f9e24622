#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/error_output.h"
#include "platform/warning.h"

namespace keldo {

// Where keldo's warnings go, each in its parts: abstract so that each front door writes them in
// its own form (a terminal's line, a print job's WARNING: line) and nothing is parsed back.
class WarningOutput {
 public:
  virtual ~WarningOutput() = default;
  virtual void Warn(const Warning& warning) = 0;
};

// The keldo command's warnings: "keldo: warning: FILE: line L, item I: ..." lines on its error
// output.
class TerminalWarnings final : public WarningOutput {
 public:
  explicit TerminalWarnings(ErrorOutput& out) : out_(out) {}
  void Warn(const Warning& warning) override {
    out_.Write("keldo: warning: " + JoinedWarning(warning) + "\n");
  }

 private:
  ErrorOutput& out_;
};

// keldo's own Linux diagnostics: English warnings, handed to the front door's warning output,
// the console written out before each so that the two streams keep their order on a terminal.
class Diagnostics {
 public:
  static constexpr std::size_t kDataWarningLines = 20;

  Diagnostics(Console& console, WarningOutput& warnings) : console_(console), warnings_(warnings) {}

  // The data file as every diagnostic names it (shown safely): one name, as the user wrote it,
  // for the whole run, whichever part of the program warns.
  void NameDataFile(std::string shown) { data_file_ = std::move(shown); }
  const std::string& data_file() const { return data_file_; }

  // A warning (its parts CP932, shown safely by the caller); words: one that names no place in
  // the data and no datum.
  void Warn(const Warning& warning);
  void Warn(std::string_view words);
  // A warning about the data: the first kDataWarningLines are written, the rest only counted.
  void WarnAboutData(const Warning& warning);
  void WarnAboutData(std::string_view words);
  // A warning about the data that is given once a run, met again: only counted.
  void CountAboutData() { ++data_warnings_not_shown_; }
  // A warning met before the screen is cleared, written by WriteHeld just after the clear.
  void WarnAfterClear(std::string words);
  void WriteHeld();
  // The end of the run, whatever the way out: the count of data warnings not written, in one line.
  void Finish();

 private:
  Console& console_;
  WarningOutput& warnings_;
  std::size_t data_warnings_shown_ = 0;
  std::size_t data_warnings_not_shown_ = 0;
  std::vector<Warning> held_;
  std::string data_file_;
};

}  // namespace keldo
