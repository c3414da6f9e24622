#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error_output.h"
#include "platform/files.h"
#include "platform/step_boundary.h"

namespace keldo {

// The raw bytes of one copy of a job's data, opened when the run opens its data file.
using CopyReader = std::function<std::unique_ptr<ByteReader>(StepBoundary& steps)>;

// The switches, one an argument as keldo's command line has them: the data file's name and the
// options' values are single words, so the tail is cut at its blanks.
std::vector<std::string> ArgumentsOf(std::string_view tail);

// One copy of a job: keldo's file mode with the switches of tail on the data that next gives,
// converted as keldo converts a data file (KELDO_DATA_ENCODING), the printer bytes to destination
// (a KELDO_PRN value), no keys and no console. The report and the warnings go to their sinks in
// UTF-8. Returns the run's exit status.
int PrintJobCopy(const CopyReader& next, const std::string& tail, const char* destination,
                 ErrorOutput& report, ErrorOutput& warnings);

}  // namespace keldo
