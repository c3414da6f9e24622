#pragma once

#include <pappl/pappl.h>

#include <string>
#include <string_view>
#include <vector>

#include "printer_app/interrupted_jobs.h"

namespace keldo {

// The state message of a job that PAPPL ended aborted without one: a job of a format keldo does
// not print (PAPPL 1.3.1 accepts every format, and a filter of keldo's own for one would offer it
// to clients), or one that the server's last end interrupted. Empty for any other job.
std::string MessageOfEndedJob(std::string_view format, bool interrupted);

// Gives those jobs their message, looking once a second from the server's main loop (PAPPL tells
// of a job's end only with the job locked, where its message cannot be set).
class EndedJobMessages {
 public:
  explicit EndedJobMessages(std::vector<InterruptedJob> interrupted)
      : interrupted_(std::move(interrupted)) {}
  // Adds the timer; the object must outlive the system.
  void Watch(pappl_system_t* system);

 private:
  static bool Look(pappl_system_t* system, void* self);
  static void LookAtPrinter(pappl_printer_t* printer, void* self);
  static void LookAtJob(pappl_job_t* job, void* self);

  std::vector<InterruptedJob> interrupted_;
  const char* printer_ = nullptr;  // the printer being looked at
};

}  // namespace keldo
