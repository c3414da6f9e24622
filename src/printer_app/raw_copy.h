#pragma once

#include "cups/job_data.h"
#include "platform/error_output.h"

namespace keldo {

// Printer bytes sent as they are, copies times, through keldo's destination (a KELDO_PRN value),
// with the promises of its other runs: a stop (SIGTERM, SIGINT) ends the copy with the bounded
// close, and a device error is reported in the fixed layout. Returns the exit status.
int SendRawCopies(JobData& data, int copies, const char* destination, ErrorOutput& report);

}  // namespace keldo
