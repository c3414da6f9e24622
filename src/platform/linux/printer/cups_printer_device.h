#pragma once

#include <string>
#include <utility>

#include "platform/linux/printer/cups_job_device.h"
#include "platform/step_boundary.h"

namespace keldo {

// A raw job (application/vnd.cups-raw: no filter touches the bytes) on a CUPS queue, "cups:QUEUE",
// or on the default destination, "cups:". The scheduler is the one libcups finds (CUPS_SERVER,
// client.conf, the local one). A job is not a file: every line goes out before its line end.
class CupsPrinterDevice final : public CupsJobDevice {
 public:
  // queue: empty for the default destination.
  CupsPrinterDevice(std::string queue, StepBoundary& steps)
      : CupsJobDevice(steps), queue_(std::move(queue)) {}

  // Creates the job and starts its one document.
  void Open() override;
  // Writes the last bytes and finishes the document, so the scheduler prints the job.
  void Finish() override;

 private:
  [[noreturn]] void WriteFailed() override;
  bool EndDocument() override;
  void RequestCancel(http_t* http, int job) override;
  // Fail for a destination the scheduler did not find: the queue named, or the default one.
  [[noreturn]] void FailToFind(PrinterFailure failure);

  std::string queue_;
  std::string destination_;  // the queue's name at the scheduler
};

}  // namespace keldo
