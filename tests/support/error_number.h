#pragma once

#include <set>

#include "platform/error_table.h"
#include "platform/run_error.h"

namespace keldo::test {

// The exit statuses of a run that ends by itself: 0, and the number of every error message.
inline std::set<int> ListedStatuses() {
  std::set<int> statuses = {0};
  for (const ErrorMessageEntry& entry : kErrorMessages) statuses.insert(entry.number);
  return statuses;
}

// The error number of the run error that the call throws; 0 when it throws none.
template <typename Call>
int ErrorNumberOf(Call call) {
  try {
    call();
  } catch (const RunError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace keldo::test
