#pragma once

#include <string_view>

namespace keldo {

// Where the error report goes (standard error); abstract so that tests can read the report.
class ErrorOutput {
 public:
  virtual ~ErrorOutput() = default;
  // CP932 text; lines are ended by "\n" in the text itself.
  virtual void Write(std::string_view text) = 0;
};

}  // namespace keldo
