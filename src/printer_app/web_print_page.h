#pragma once

#include <pappl/pappl.h>

namespace keldo {

// Jobs from the page carry this name: PAPPL's reading of a form keeps an upload's contents, not
// its file name. It is also the page's label in PAPPL's navigation.
inline constexpr const char* kJobName = "Print barcodes";

// The Print barcodes page: its form (GET), and the preview or the job of a posted form (POST).
bool PrintPage(pappl_client_t* client, void*);

}  // namespace keldo
