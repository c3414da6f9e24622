#pragma once

#include <string>
#include <string_view>

#include "platform/error_output.h"

namespace keldo {

// Where keldo's warnings go, each as its words alone: abstract so that each front door writes
// them in its own form (a terminal's line, a print job's WARNING: line) and nothing is parsed
// back.
class WarningOutput {
 public:
  virtual ~WarningOutput() = default;
  // words: one warning (CP932, shown safely by the caller), without a prefix or a line end.
  virtual void Warn(std::string_view words) = 0;
};

// The keldo command's warnings: "keldo: warning: WORDS" lines on its error output.
class TerminalWarnings final : public WarningOutput {
 public:
  explicit TerminalWarnings(ErrorOutput& out) : out_(out) {}
  void Warn(std::string_view words) override {
    out_.Write("keldo: warning: " + std::string(words) + "\n");
  }

 private:
  ErrorOutput& out_;
};

}  // namespace keldo
