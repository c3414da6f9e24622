#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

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

}  // namespace keldo::test
