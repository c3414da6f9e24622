/*
 * Asks an IPP printer for its jobs through the CUPS library and waits for them to end. EndStates
 * repeats the JobsAt query until Active holds for no job or the deadline passes; each query uses a
 * connection of its own.
 */
#include "platform/linux/printer/ipp_jobs.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace keldo::test {
namespace {

// The bound of the wait for the jobs' end.
constexpr auto kSafetyBound = std::chrono::seconds(20);
constexpr auto kPollPause = std::chrono::milliseconds(50);

}  // namespace

std::vector<IppJob> JobsAt(const std::string& printer_uri) {
  char scheme[16];
  char user[64];
  char host[256];
  char resource[1024];
  int port = 0;
  httpSeparateURI(HTTP_URI_CODING_ALL, printer_uri.c_str(), scheme, sizeof scheme, user,
                  sizeof user, host, sizeof host, &port, resource, sizeof resource);
  std::vector<IppJob> jobs;
  http_t* http =
      httpConnect2(host, port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
  if (http == nullptr) return jobs;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               printer_uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  static const char* const kWanted[] = {"job-id", "job-state"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                kWanted);
  ipp_t* answer = cupsDoRequest(http, request, resource);
  // The answer is one flat list: a job-id starts a new entry and a job-state fills the latest one.
  // Separators between jobs have no name, hence the null check. A failed request gives a null
  // answer, which skips the loop.
  for (ipp_attribute_t* a = ippFirstAttribute(answer); a != nullptr; a = ippNextAttribute(answer)) {
    const std::string name = ippGetName(a) != nullptr ? ippGetName(a) : "";
    if (name == "job-id") jobs.push_back({ippGetInteger(a, 0), 0});
    if (name == "job-state" && !jobs.empty()) jobs.back().state = ippGetInteger(a, 0);
  }
  // cupsDoRequest has already freed the request, so only the answer is left to delete.
  ippDelete(answer);
  httpClose(http);
  std::sort(jobs.begin(), jobs.end(), [](const IppJob& a, const IppJob& b) { return a.id < b.id; });
  return jobs;
}

// The final states are canceled (7), aborted (8) and completed (9); processing (5) is active, and
// so is a state still at 0.
bool Active(const IppJob& job) { return job.state < IPP_JSTATE_CANCELED; }

std::vector<int> EndStates(const std::string& printer_uri) {
  const auto deadline = std::chrono::steady_clock::now() + kSafetyBound;
  std::vector<IppJob> jobs = JobsAt(printer_uri);
  // An empty list ends the wait at once, so a printer that does not answer gives no states.
  while (std::any_of(jobs.begin(), jobs.end(), Active) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollPause);
    jobs = JobsAt(printer_uri);
  }
  std::vector<int> states;
  for (const IppJob& job : jobs) states.push_back(job.state);
  return states;
}

}  // namespace keldo::test
