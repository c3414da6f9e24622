#include "run/memory_failure.h"

#include <new>
#include <string>
#include <utility>

#include "platform/safe_text.h"

namespace keldo {

RunError MemoryFailure(const std::exception& failure) {
  // No allocation may be wanted here beyond a short string: the one that failed was large.
  const bool memory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
  std::string reason = memory ? "out of memory (" : "out of string space (";
  reason += SafeText(failure.what());
  reason += ")";
  return RunError(error::kOutOfStringSpace, Step::kMemory, std::move(reason));
}

}  // namespace keldo
