#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/linux/printer/cups_job_device.h"
#include "platform/step_boundary.h"

// libcups' own name of an IPP message, declared ahead so that its header stays out of this one.
typedef struct _ipp_s ipp_t;  // NOLINT(bugprone-reserved-identifier)

namespace keldo {

// A job on an IPP printer, "ipp://HOST[:PORT]/PATH" or "ipps://HOST[:PORT]/PATH" (encrypted), the
// scheme in any case: the printer bytes as one document, application/vnd.cups-raw where the
// printer lists it, else application/octet-stream. The job is created first where the printer
// can (Create-Job, then Send-Document), so that a stop can cancel it; else it is one Print-Job.
// Its state is followed to its end: a job that the printer refuses, aborts or cancels is a
// printer error naming the printer's reason.
class IppPrinterDevice final : public CupsJobDevice {
 public:
  // Polls of the job's state come at this interval at first, then at twice the last one, never
  // further apart than the longest.
  static constexpr int kFirstPollMilliseconds = 100;
  static constexpr int kLongestPollMilliseconds = 1000;

  IppPrinterDevice(std::string uri, StepBoundary& steps)
      : CupsJobDevice(steps), uri_(std::move(uri)) {}

  // Connects, asks the printer what it takes, creates the job and starts its document.
  void Open() override;
  // Ends the document and waits for the printer to end the job, so that the closing message
  // comes only when it has printed it; the abort key reaches the wait.
  void Finish() override;

 private:
  void Locate();
  void AskPrinter();
  void StartDocument();
  void FollowJob();
  // A request to the printer: its address and the user; with a job's number when job is not 0.
  ipp_t* NewRequest(int operation, int job = 0) const;
  // Sends the request and returns the answer, or ends the run with the printer's reason (refused
  // unless the answer says otherwise).
  ipp_t* Ask(ipp_t* request);
  // What the last answer (cupsLastError) means for the run, refused unless it says otherwise.
  PrinterFailure LastFailure(PrinterFailure otherwise) const;
  // Cancels the job, if any, and ends the run.
  [[noreturn]] void FailJob(PrinterFailure failure, std::string_view server_reason);

  [[noreturn]] void WriteFailed() override;
  bool EndDocument() override;
  void RequestCancel(http_t* http, int job) override;

  std::string uri_;
  std::string printer_uri_;  // the address as the printer is asked for it
  std::string resource_;
  const char* format_ = nullptr;
  bool job_first_ = false;  // the printer creates the job before its document
};

}  // namespace keldo
