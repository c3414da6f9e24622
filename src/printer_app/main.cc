#include <pappl/pappl.h>

#include <string_view>

#include "printer_app/app_system.h"
#include "printer_app/devices.h"
#include "printer_app/drivers.h"
#include "printer_app/job_child.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == keldo::kJobChildArgument) {
    return keldo::JobChildMain(argc, argv);
  }
  keldo::RegisterKeldoDevices();
  keldo::KeldoSystemData system_data;
  return papplMainloop(argc, argv, KELDO_VERSION, keldo::kFooterHtml,
                       static_cast<int>(std::size(keldo::kKeldoDrivers)), keldo::KeldoDriverList(),
                       nullptr, keldo::FillKeldoDriver, nullptr, nullptr, keldo::CreateKeldoSystem,
                       nullptr, &system_data);
}
