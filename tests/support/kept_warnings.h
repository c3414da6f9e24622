#pragma once

#include <ostream>
#include <vector>

#include "platform/diagnostics.h"

namespace keldo {

// A warning in a test's failure message, as a terminal would show it.
inline void PrintTo(const Warning& warning, std::ostream* os) { *os << JoinedWarning(warning); }

namespace test {

// A front door's warning output that keeps each warning in the parts it was given.
class KeptWarnings final : public WarningOutput {
 public:
  void Warn(const Warning& warning) override { kept.push_back(warning); }
  std::vector<Warning> kept;
};

}  // namespace test
}  // namespace keldo
