#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace keldo::test {

// An IPP Everywhere printer of the test's own: CUPS's ippeveprinter on a free loopback port
// (localhost only), its spool, keys and a private message bus (it needs one for its DNS-SD client,
// which registers nothing: -r off) in a temporary directory. It keeps every job's document. Stopped
// and removed when destroyed.
class IppEverywherePrinter {
 public:
  struct Options {
    // document-format-supported, as ippeveprinter's -f takes it.
    std::string formats = "application/vnd.cups-raw";
    // What "prints" each job: it ends the job completed when it exits 0, aborted otherwise.
    std::string command = "/bin/true";
  };

  explicit IppEverywherePrinter(Options options);
  ~IppEverywherePrinter();
  IppEverywherePrinter(const IppEverywherePrinter&) = delete;
  IppEverywherePrinter& operator=(const IppEverywherePrinter&) = delete;

  // Why the printer cannot run here; empty when it can.
  const std::string& missing() const { return missing_; }
  // Starts it and waits (bounded) until it answers; false with the reason in failure() otherwise.
  bool Start();
  const std::string& failure() const { return failure_; }
  // "ipp://localhost:PORT/ipp/print", with the scheme given.
  std::string Uri(const std::string& scheme = "ipp") const;
  // The document of the job, as the printer kept it.
  std::string Document(int job) const;

 private:
  Options options_;
  std::string missing_;
  std::string failure_;
  std::filesystem::path dir_;
  int port_ = 0;
  pid_t bus_pid_ = -1;
  pid_t printer_pid_ = -1;
};

// A job at an IPP printer or a CUPS queue, as Get-Jobs tells it.
struct IppJob {
  int id = 0;
  int state = 0;  // ipp_jstate_t
};

// Every job (of any state) that the printer at the URI knows, oldest first; empty when it does not
// answer.
std::vector<IppJob> JobsAt(const std::string& printer_uri);
// True when the job is pending, held or printing.
bool Active(const IppJob& job);
// The states of the jobs at the URI, oldest first, once none is active (a bounded wait: a printer
// ends a cancelled job at its own pace); as they are when the wait runs out.
std::vector<int> EndStates(const std::string& printer_uri);

}  // namespace keldo::test
