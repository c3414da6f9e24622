#pragma once

#include <string>

namespace keldo {

// The message of a run-time error, in CP932, ending in "(ERR=n)".
std::string ErrorMessage(int number);

}  // namespace keldo
