/*
 * Runs either one job's child process or the PAPPL application, chosen by the first argument. The
 * child path is taken before any device is registered or state file touched, so a job never
 * disturbs the server's state.
 */
#include <pappl/pappl.h>

#include <string_view>

#include "printer_app/app_system.h"
#include "printer_app/devices.h"
#include "printer_app/drivers.h"
#include "printer_app/ended_jobs.h"
#include "printer_app/interrupted_jobs.h"
#include "printer_app/job_child.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == keldo::kJobChildArgument) {
    return keldo::JobChildMain(argc, argv);
  }
  keldo::RegisterKeldoDevices();
  // Only the server loads the state; every other subcommand asks it.
  const bool server = argc > 1 && std::string_view(argv[1]) == "server";
  // The interrupted jobs are ended here because papplMainloop loads the state. The data lives in
  // main's frame, which outlasts the main loop that is given its address.
  keldo::KeldoSystemData system_data{
      {},
      keldo::EndedJobMessages(server ? keldo::EndInterruptedJobsOfServer(keldo::kProgramName)
                                     : std::vector<keldo::InterruptedJob>{})};
  return papplMainloop(argc, argv, KELDO_VERSION, keldo::kFooterHtml,
                       static_cast<int>(std::size(keldo::kKeldoDrivers)), keldo::KeldoDriverList(),
                       nullptr, keldo::FillKeldoDriver, nullptr, nullptr, keldo::CreateKeldoSystem,
                       nullptr, &system_data);
}
