#include "platform/diagnostics.h"

#include <string>

namespace keldo {

void Diagnostics::Warn(std::string_view text) {
  console_.Flush();
  warnings_.Warn(text);
}

void Diagnostics::WarnAboutData(std::string_view text) {
  if (data_warnings_shown_ == kDataWarningLines) {
    ++data_warnings_not_shown_;
    return;
  }
  ++data_warnings_shown_;
  Warn(text);
}

void Diagnostics::WriteHeld() {
  for (const std::string& text : held_) Warn(text);
  held_.clear();
}

void Diagnostics::Finish() {
  if (data_warnings_not_shown_ == 0) return;
  Warn(std::to_string(data_warnings_not_shown_) + " more warnings about the data (not shown)");
  data_warnings_not_shown_ = 0;
}

}  // namespace keldo
