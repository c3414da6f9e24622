#include "platform/linux/printer/cups_printer_device.h"

#include "platform/linux/printer/cups_library.h"
#include "platform/linux/printer/printer_errors.h"
#include "platform/run_error.h"

namespace keldo {
namespace {

// What the scheduler's last answer means for the run.
PrinterFailure LastFailure(const CupsLibrary& cups) {
  switch (cups.last_error()) {
    case IPP_STATUS_ERROR_NOT_FOUND: return PrinterFailure::kNoSuchDestination;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return PrinterFailure::kSchedulerUnreachable;
    default: return PrinterFailure::kJobRefused;
  }
}

// "cups:" where no queue is the default: the scheduler's answer is that of a queue that does not
// exist, and the user is told what is missing instead, and the two ways to name one.
constexpr const char* kNoDefaultDestination =
    "no default CUPS destination (name a queue, cups:QUEUE, or set a default, lpoptions -d QUEUE)";

}  // namespace

void CupsPrinterDevice::FailToFind(PrinterFailure failure) {
  if (!queue_.empty() || failure != PrinterFailure::kNoSuchDestination) Fail(failure);
  CloseConnection();
  throw RunError(PrinterFailureNumber(failure), Step::kPrinterNoSuchDestination,
                 kNoDefaultDestination);
}

void CupsPrinterDevice::Open() {
  // keldo runs without libcups for every other destination: name what is missing.
  if (LoadLibrary() == nullptr) ThrowPrinterFailure(PrinterFailure::kNoCupsLibrary);
  const CupsLibrary& cups = *cups_;
  // The scheduler first: libcups reports a scheduler that does not answer as a missing queue.
  if (!Connect(cups.server(), cups.ipp_port(), cups.encryption())) {
    Fail(PrinterFailure::kSchedulerUnreachable);
  }
  cups_dest_t* dest =
      cups.get_named_dest(http_, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
  if (dest == nullptr) FailToFind(LastFailure(cups));
  destination_ = dest->name;
  cups.free_dests(1, dest);

  const int job = cups.create_job(http_, destination_.c_str(), "keldo", 0, nullptr);
  if (job == 0) Fail(LastFailure(cups));
  if (cups.start_document(http_, destination_.c_str(), job, "keldo", CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    const PrinterFailure failure = LastFailure(cups);
    // An empty job would otherwise wait at the scheduler for a document that never comes.
    (void)cups.cancel_job2(http_, destination_.c_str(), job, 0);
    Fail(failure == PrinterFailure::kNoSuchDestination ? PrinterFailure::kJobRefused : failure);
  }
  SetJob(job);
}

void CupsPrinterDevice::WriteFailed() { Fail(PrinterFailure::kConnectionLost); }

bool CupsPrinterDevice::EndDocument() {
  return cups_->finish_document(http_, destination_.c_str()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

void CupsPrinterDevice::RequestCancel(http_t* http, int job) {
  (void)cups_->cancel_job2(http, destination_.c_str(), job, 0);
}

void CupsPrinterDevice::Finish() {
  if (http_ == nullptr) return;
  if (!EndDocument()) Fail(LastFailure(*cups_));
  // The job is the scheduler's now: a stop after this cancels nothing.
  SetJob(0);
  CloseConnection();
}

}  // namespace keldo
