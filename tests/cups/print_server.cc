/*
 * Helpers that drive a private print scheduler by two routes: the lpadmin and lp programs, pointed
 * at it with -h, and IPP requests through libcups whose attributes come back as text. A test lays
 * out the driver, sets up a queue, submits a file and waits on the job id that lp reported.
 * RunKeldo goes past the scheduler and runs the program directly, returning the bytes it printed.
 */
#include "cups/print_server.h"

#include <cups/cups.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace keldo::test {
namespace {

constexpr const char* kSocketBackend = "/usr/lib/cups/backend/socket";

http_t* Connect(const PrivateCupsServer& server) {
  const std::string address = server.Address();
  const std::string port = address.substr(address.rfind(':') + 1);
  return httpConnect2("127.0.0.1", std::stoi(port), nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED,
                      1, 10000, nullptr);
}

// Takes ownership of the request. cupsDoRequest frees what it is given, so the request is deleted
// here only when there is no connection to send it on. Without a connection or a response the map
// is empty.
std::map<std::string, std::string> AttributesOf(const PrivateCupsServer& server, ipp_t* request) {
  std::map<std::string, std::string> found;
  http_t* http = Connect(server);
  if (http == nullptr) {
    ippDelete(request);
    return found;
  }
  ipp_t* response = cupsDoRequest(http, request, "/");
  for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr;
       a = ippNextAttribute(response)) {
    // Attributes without a name are the separators between groups of a response.
    if (ippGetName(a) == nullptr) continue;
    char value[2048];
    ippAttributeString(a, value, sizeof value);
    // emplace keeps the first attribute when a name comes again.
    found.emplace(ippGetName(a), value);
  }
  ippDelete(response);
  httpClose(http);
  return found;
}

}  // namespace

// A backend that this user may not execute counts as not installed.
std::string SocketBackend() { return ::access(kSocketBackend, X_OK) == 0 ? kSocketBackend : ""; }

void AddKeldoDriver(PrivateCupsServer& server) {
  server.AddProgram("filter", "keldo-cups", KELDO_CUPS_FILTER);
  server.AddProgram("backend", "socket", kSocketBackend);
  server.AddDataFile("mime/keldo.types", KELDO_CUPS_DRIVER_DIR "/keldo.types");
  server.AddDataFile("mime/keldo.convs", KELDO_CUPS_DRIVER_DIR "/keldo.convs");
  for (const char* ppd : {"keldo-pcpr.ppd", "keldo-escp.ppd"}) {
    server.AddDataFile(std::string("model/keldo/") + ppd, std::string(KELDO_PPD_DIR "/") + ppd);
  }
}

// The server comes before the caller's arguments, so the options after it act on this scheduler
// and not on the system's.
std::string Lpadmin(const PrivateCupsServer& server, const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {"-h", server.Address()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  const ProcessResult run = RunProcess("/usr/sbin/lpadmin", args, {}, "/");
  return run.status == 0 ? "" : "lpadmin failed: " + run.out + run.err;
}

int SubmitJob(const PrivateCupsServer& server, const std::string& queue,
              const std::vector<std::string>& lp_arguments, const std::string& file,
              std::string* refusal) {
  std::vector<std::string> args = {"-h", server.Address(), "-d", queue};
  args.insert(args.end(), lp_arguments.begin(), lp_arguments.end());
  args.push_back(file);
  const ProcessResult lp = RunProcess("/usr/bin/lp", args, {}, "/");
  // "request id is labels-12 (1 file(s))"
  const std::size_t dash = lp.out.find(queue + "-");
  // Exit status 0 is not enough: without "queue-" in the output there is no job id to return.
  if (lp.status != 0 || dash == std::string::npos) {
    if (refusal != nullptr) *refusal = lp.out + lp.err;
    return 0;
  }
  // For queue "labels" the offset skips six letters and the dash, to "12 (1 file(s))"; atoi stops
  // at the space and gives 12.
  return std::atoi(lp.out.c_str() + dash + queue.size() + 1);
}

std::map<std::string, std::string> JobAttributes(const PrivateCupsServer& server, int job) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  // The host in the URI does not choose the scheduler; the connection made by Connect does.
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  return AttributesOf(server, request);
}

// Asks every 50 milliseconds for at most 30 seconds. A job still waiting or printing at the
// deadline gives its last state, so callers must compare the result with the state they want. An
// answer without job-state gives an empty string, which also ends the wait.
std::string WaitForJob(const PrivateCupsServer& server, int job) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string state;
  while (std::chrono::steady_clock::now() < deadline) {
    state = JobAttributes(server, job)["job-state"];
    if (state != "pending" && state != "processing" && state != "pending-held") return state;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return state;
}

std::map<std::string, std::string> QueueAttributes(const PrivateCupsServer& server,
                                                   const std::string& queue) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  const std::string uri = "ipp://localhost/printers/" + queue;
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  return AttributesOf(server, request);
}

// Runs in a fresh directory, so a relative file name would be looked up there. The output is read
// into the result before the directory object goes away.
KeldoRun RunKeldo(const std::string& file, const std::vector<std::string>& switches,
                  const std::vector<std::string>& env) {
  TempDir dir;
  std::vector<std::string> args = {"F" + file};
  args.insert(args.end(), switches.begin(), switches.end());
  std::vector<std::string> settings = {"KELDO_PRN=" + dir / "keldo.prn"};
  settings.insert(settings.end(), env.begin(), env.end());
  const ProcessResult run = RunProcess(KELDO_BINARY, args, settings, dir.path());
  return {ReadFile(dir / "keldo.prn"), run.status};
}

}  // namespace keldo::test
