#include "platform/linux/printer/cups_printer_device.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>

#include "platform/linux/printer/cups_library.h"
#include "platform/linux/printer/printer_errors.h"
#include "platform/run_error.h"

namespace keldo {
namespace {

constexpr int kConnectMilliseconds = 10000;
// A long write goes to the scheduler in parts of this size, with a step boundary between two.
constexpr std::size_t kPartBytes = 64 * 1024;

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

// A job never asks at the console for a password: a scheduler that wants one refuses the job.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

}  // namespace

CupsPrinterDevice::~CupsPrinterDevice() { CloseConnection(); }

void CupsPrinterDevice::CloseConnection() {
  if (http_ != nullptr) cups_->http_close(http_);
  http_ = nullptr;
}

void CupsPrinterDevice::Fail(PrinterFailure failure) {
  CloseConnection();
  ThrowPrinterFailure(failure);
}

void CupsPrinterDevice::FailToFind(PrinterFailure failure) {
  if (!queue_.empty() || failure != PrinterFailure::kNoSuchDestination) Fail(failure);
  CloseConnection();
  throw RunError(PrinterFailureNumber(failure), Step::kPrinterNoSuchDestination,
                 kNoDefaultDestination);
}

void CupsPrinterDevice::Open() {
  cups_ = LoadCupsLibrary();
  // keldo runs without libcups for every other destination: name what is missing.
  if (cups_ == nullptr) ThrowPrinterFailure(PrinterFailure::kNoCupsLibrary);
  const CupsLibrary& cups = *cups_;
  cups.set_password_cb2(NoPassword, nullptr);
  // The scheduler first: libcups reports a scheduler that does not answer as a missing queue.
  http_ = cups.http_connect2(cups.server(), cups.ipp_port(), nullptr, AF_UNSPEC, cups.encryption(),
                             1, kConnectMilliseconds, nullptr);
  if (http_ == nullptr) Fail(PrinterFailure::kSchedulerUnreachable);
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
}

ssize_t CupsPrinterDevice::Send(const iovec* pieces, int) const {
  const std::size_t size = std::min(pieces->iov_len, kPartBytes);
  if (cups_->write_request_data(http_, static_cast<const char*>(pieces->iov_base), size) !=
      HTTP_STATUS_CONTINUE) {
    errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

void CupsPrinterDevice::Transfer(std::span<const std::string_view> pieces) {
  if (writer_.WriteAll(pieces) != 0) {
    Fail(PrinterFailure::kConnectionLost);
  }
}

void CupsPrinterDevice::Finish() {
  if (http_ == nullptr) return;
  const ipp_status_t status = cups_->finish_document(http_, destination_.c_str());
  if (status > IPP_STATUS_OK_EVENTS_COMPLETE) Fail(LastFailure(*cups_));
  CloseConnection();
}

void CupsPrinterDevice::CloseWithin() {
  if (http_ == nullptr) return;
  const std::string last_bytes = ExtractBuffered();
  // Without a time-out callback, a libcups wait longer than this gives up.
  cups_->http_set_timeout(http_, std::chrono::duration<double>(kBoundedWait).count(), nullptr,
                          nullptr);
  if (writer_.WriteWithin(last_bytes, WaitClock::now() + kBoundedWait)) {
    (void)cups_->finish_document(http_, destination_.c_str());
  }
  CloseConnection();
}

}  // namespace keldo
