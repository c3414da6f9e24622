#pragma once

#include <pappl/pappl.h>

namespace keldo {

// The jobs page: every printer's jobs with each job's state and message.
bool JobsPage(pappl_client_t* client, void*);

}  // namespace keldo
