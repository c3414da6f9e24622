#pragma once

#include <exception>

#include "platform/run_error.h"

namespace keldo {

// A C++ library failure that reaches the run (std::bad_alloc when memory runs out, or any other
// std::exception) as the run error it ends with: "文字領域が足りません", with what the library
// said, so that it is reported like any other failure, never an abort.
RunError MemoryFailure(const std::exception& failure);

}  // namespace keldo
