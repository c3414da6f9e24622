#pragma once

#include <string>
#include <vector>

#include "cups/filter_options.h"

namespace keldo {

// The options of a job as a CUPS filter reads them: the queue's defaults from its PPD, the job's
// own from the filter's fifth argument.
struct QueueOptions {
  QueueCommandSet command_set = QueueCommandSet::kPcpr;
  std::vector<OptionValue> values;    // for the job: its own where given, else the queue's
  std::vector<OptionValue> defaults;  // the queue's
};

// ppd_path: $PPD, or null for a queue without one (PC-PR, keldo's defaults, every option the job
// gives). job_options: "name=value ..." as CUPS passes them. Returns false with the reason in
// failure when the PPD cannot be read (CP932: the PPD's name, shown safely, and libcups' reason).
bool ReadQueueOptions(const char* ppd_path, const char* job_options, QueueOptions& options,
                      std::string& failure);

}  // namespace keldo
