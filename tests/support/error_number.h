#pragma once

#include "platform/run_error.h"

namespace keldo::test {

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
