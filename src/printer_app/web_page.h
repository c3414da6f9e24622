#pragma once

#include <pappl/pappl.h>

namespace keldo {

// keldo's own pages in PAPPL's web interface, linked from its navigation: Print barcodes (type,
// paste or upload the data, choose the printer and options, preview, print) and the list of
// jobs with each job's state and message.
inline constexpr const char* kPrintPagePath = "/keldo";
inline constexpr const char* kJobsPagePath = "/keldo/jobs";

void AddKeldoWebPages(pappl_system_t* system);

}  // namespace keldo
