#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/linux/printer/private_cups_server.h"
#include "support/process.h"

namespace keldo::test {

// A private scheduler as keldo's print server: the filter, the PPDs and the MIME files of the
// build laid out in its ServerBin and DataDir as the driver's installation lays them out, and
// CUPS's own socket backend.
void AddKeldoDriver(PrivateCupsServer& server);

// The system's socket backend, or empty when it is not installed.
std::string SocketBackend();

// lpadmin against a scheduler, its arguments each one argument; empty when it succeeded, else
// what it said.
std::string Lpadmin(const PrivateCupsServer& server, const std::vector<std::string>& arguments);

// `lp` against a scheduler; the job id, 0 when lp refused the job (its output in refusal).
int SubmitJob(const PrivateCupsServer& server, const std::string& queue,
              const std::vector<std::string>& lp_arguments, const std::string& file,
              std::string* refusal = nullptr);

// Waits (bounded) until the job is no longer pending or processing; its job-state then.
std::string WaitForJob(const PrivateCupsServer& server, int job);

// IPP attributes as text (the first value of each): of a job, or of a queue.
std::map<std::string, std::string> JobAttributes(const PrivateCupsServer& server, int job);
std::map<std::string, std::string> QueueAttributes(const PrivateCupsServer& server,
                                                   const std::string& queue);

// What `keldo FFILE SWITCHES` prints with these environment settings, and its exit status.
struct KeldoRun {
  std::string bytes;
  int status = -1;
};
KeldoRun RunKeldo(const std::string& file, const std::vector<std::string>& switches,
                  const std::vector<std::string>& env);

}  // namespace keldo::test
