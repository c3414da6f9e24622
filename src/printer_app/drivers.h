#pragma once

#include <pappl/pappl.h>

namespace keldo {

// The drivers: one for each command set, fixed by the driver as a PPD fixes it for CUPS.
inline constexpr pappl_pr_driver_t kKeldoDrivers[] = {
    {"keldo-pcpr", "NEC PC-PR (keldo barcodes)", nullptr, nullptr},
    {"keldo-escp", "Epson ESC/P (keldo barcodes)", nullptr, nullptr},
};

// The list as PAPPL's calls take it: without const, which they only read.
inline pappl_pr_driver_t* KeldoDriverList() {
  return const_cast<pappl_pr_driver_t*>(kKeldoDrivers);
}

// PAPPL's driver callback: the driver data and the printer's keldo options.
bool FillKeldoDriver(pappl_system_t* system, const char* driver_name, const char* device_uri,
                     const char* device_id, pappl_pr_driver_data_t* driver_data,
                     ipp_t** driver_attrs, void* data);

}  // namespace keldo
