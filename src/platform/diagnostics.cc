/*
 * Sends warnings to the front door's output; each path ends in the Warn that writes the console
 * out first. Warnings about the data pass a limit on the way, and those beyond it are only counted
 * until Finish.
 */
#include "platform/diagnostics.h"

#include <string>

namespace keldo {
namespace {

// Built member by member: g++ 12 warns falsely of an uninitialised place in the aggregate's form.
Warning OfWords(std::string_view words) {
  Warning warning;
  warning.words = words;
  return warning;
}

}  // namespace

void Diagnostics::Warn(std::string_view words) { Warn(OfWords(words)); }

void Diagnostics::WarnAboutData(std::string_view words) { WarnAboutData(OfWords(words)); }

void Diagnostics::WarnAfterClear(std::string words) { held_.push_back(OfWords(words)); }

void Diagnostics::Warn(const Warning& warning) {
  console_.Flush();
  warnings_.Warn(warning);
}

void Diagnostics::WarnAboutData(const Warning& warning) {
  // After 20 written, 3 further calls only raise the count, and Finish reports "3 more".
  if (data_warnings_shown_ == kDataWarningLines) {
    ++data_warnings_not_shown_;
    return;
  }
  ++data_warnings_shown_;
  Warn(warning);
}

void Diagnostics::WriteHeld() {
  for (const Warning& warning : held_) Warn(warning);
  held_.clear();
}

void Diagnostics::Finish() {
  if (data_warnings_not_shown_ == 0) return;
  Warn(std::to_string(data_warnings_not_shown_) + " more warnings about the data (not shown)");
  // Zeroed so that a second Finish writes nothing.
  data_warnings_not_shown_ = 0;
}

}  // namespace keldo
