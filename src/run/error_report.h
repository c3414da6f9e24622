#pragma once

#include <string>

#include "platform/run_error.h"

namespace keldo {

// The report of a run-time error, in its fixed layout: a line end, the message, a line end,
// "module=" and an eight-character module name, " at address " and SSSS:OOOO, a line end; then
// one English line "keldo: WHAT: REASON" naming what failed.
std::string ErrorReport(const RunError& failure);

}  // namespace keldo
