#include "platform/linux/printer/ipp_printer_device.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iterator>
#include <string>

#include "platform/linux/printer/cups_library.h"
#include "platform/linux/printer/printer_errors.h"

namespace keldo {
namespace {

constexpr const char* kRawFormat = "application/vnd.cups-raw";
constexpr const char* kAnyFormat = "application/octet-stream";

// The IPP status of an answer that says the request was done.
bool Accepted(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// The printer's words on a job: its state message, else its first reason.
std::string JobReason(const CupsLibrary& cups, ipp_t* answer) {
  for (const char* name : {"job-state-message", "job-state-reasons"}) {
    ipp_attribute_t* attribute = cups.ipp_find_attribute(answer, name, IPP_TAG_ZERO);
    const char* text = attribute != nullptr ? cups.ipp_get_string(attribute, 0, nullptr) : nullptr;
    if (text != nullptr && *text != '\0' && std::string_view(text) != "none") return text;
  }
  return {};
}

}  // namespace

void IppPrinterDevice::Open() {
  // keldo runs without libcups for every other destination: name what is missing.
  if (LoadLibrary() == nullptr) ThrowPrinterFailure(PrinterFailure::kNoCupsLibrary);
  Locate();
  AskPrinter();
  StartDocument();
}

void IppPrinterDevice::Locate() {
  char scheme[16];
  char user[256];
  char host[256];
  char resource[1024];
  int port = 0;
  const http_uri_status_t status =
      cups_->separate_uri(HTTP_URI_CODING_ALL, uri_.c_str(), scheme, sizeof scheme, user,
                          sizeof user, host, sizeof host, &port, resource, sizeof resource);
  std::string name = status >= HTTP_URI_STATUS_OK ? scheme : "";
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if ((name != "ipp" && name != "ipps") || host[0] == '\0') {
    ThrowPrinterFailure(PrinterFailure::kIppBadAddress);
  }
  // The printer knows itself by its address with the scheme as IPP writes it.
  printer_uri_ = name + uri_.substr(name.size());
  resource_ = resource;
  const http_encryption_t encryption =
      name == "ipps" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
  if (!Connect(host, port, encryption)) {
    // libcups names a host that does not resolve an internal error, a refused connect otherwise.
    Fail(cups_->last_error() == IPP_STATUS_ERROR_INTERNAL ? PrinterFailure::kUnknownHost
                                                          : PrinterFailure::kIppNoAnswer);
  }
}

ipp_t* IppPrinterDevice::NewRequest(int operation, int job) const {
  const CupsLibrary& cups = *cups_;
  ipp_t* request = cups.ipp_new_request(static_cast<ipp_op_t>(operation));
  cups.ipp_add_string(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                      printer_uri_.c_str());
  if (job != 0) cups.ipp_add_integer(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  cups.ipp_add_string(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups.user());
  return request;
}

PrinterFailure IppPrinterDevice::LastFailure(PrinterFailure otherwise) const {
  switch (cups_->last_error()) {
    case IPP_STATUS_ERROR_NOT_FOUND: return PrinterFailure::kIppNoSuchPrinter;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return PrinterFailure::kIppNoAnswer;
    default: return otherwise;
  }
}

void IppPrinterDevice::FailJob(PrinterFailure failure, std::string_view server_reason) {
  const std::string reason(server_reason);  // the cancel's answer replaces libcups' last words
  CancelJob();
  ThrowPrinterFailure(failure, reason);
}

ipp_t* IppPrinterDevice::Ask(ipp_t* request) {
  ipp_t* answer = cups_->do_request(http_, request, resource_.c_str());
  if (answer != nullptr && Accepted(cups_->last_error())) return answer;
  cups_->ipp_delete(answer);
  FailJob(LastFailure(PrinterFailure::kIppJobRefused), cups_->last_error_string());
}

void IppPrinterDevice::AskPrinter() {
  const CupsLibrary& cups = *cups_;
  ipp_t* request = NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  static const char* const kWanted[] = {"document-format-supported", "operations-supported"};
  cups.ipp_add_strings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       static_cast<int>(std::size(kWanted)), nullptr, kWanted);
  ipp_t* answer = Ask(request);
  ipp_attribute_t* formats =
      cups.ipp_find_attribute(answer, "document-format-supported", IPP_TAG_MIMETYPE);
  format_ =
      formats != nullptr && cups.ipp_contains_string(formats, kRawFormat) ? kRawFormat : kAnyFormat;
  ipp_attribute_t* operations =
      cups.ipp_find_attribute(answer, "operations-supported", IPP_TAG_ENUM);
  job_first_ = operations != nullptr && cups.ipp_contains_integer(operations, IPP_OP_CREATE_JOB) &&
               cups.ipp_contains_integer(operations, IPP_OP_SEND_DOCUMENT);
  cups.ipp_delete(answer);
}

void IppPrinterDevice::StartDocument() {
  const CupsLibrary& cups = *cups_;
  ipp_t* request = nullptr;
  if (job_first_) {
    request = NewRequest(IPP_OP_CREATE_JOB);
    cups.ipp_add_string(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "keldo");
    ipp_t* answer = Ask(request);
    SetJob(cups.ipp_get_integer(cups.ipp_find_attribute(answer, "job-id", IPP_TAG_INTEGER), 0));
    cups.ipp_delete(answer);
    request = NewRequest(IPP_OP_SEND_DOCUMENT, job());
    cups.ipp_add_boolean(request, IPP_TAG_OPERATION, "last-document", 1);
  } else {
    request = NewRequest(IPP_OP_PRINT_JOB);
    cups.ipp_add_string(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "keldo");
  }
  cups.ipp_add_string(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                      format_);
  const http_status_t status =
      cups.send_request(http_, request, resource_.c_str(), CUPS_LENGTH_VARIABLE);
  cups.ipp_delete(request);
  if (status != HTTP_STATUS_CONTINUE) {
    // The printer's answer, if it gave one, says why.
    cups.ipp_delete(cups.get_response(http_, resource_.c_str()));
    FailJob(LastFailure(PrinterFailure::kIppJobRefused), cups.last_error_string());
  }
}

void IppPrinterDevice::WriteFailed() {
  // A printer that refuses a document may say so before it has read it all: its answer, if one
  // comes within the bounded wait, says why.
  cups_->http_set_timeout(http_, std::chrono::duration<double>(kBoundedWait).count(), nullptr,
                          nullptr);
  ipp_t* answer = cups_->get_response(http_, resource_.c_str());
  const bool refused = answer != nullptr && !Accepted(cups_->last_error());
  cups_->ipp_delete(answer);
  FailJob(
      refused ? LastFailure(PrinterFailure::kIppJobRefused) : PrinterFailure::kIppConnectionLost,
      cups_->last_error_string());
}

bool IppPrinterDevice::EndDocument() {
  ipp_t* answer = cups_->get_response(http_, resource_.c_str());
  const bool accepted = answer != nullptr && Accepted(cups_->last_error());
  // A Print-Job's answer brings the job's number.
  if (accepted && job() == 0) {
    ipp_attribute_t* id = cups_->ipp_find_attribute(answer, "job-id", IPP_TAG_INTEGER);
    if (id != nullptr) SetJob(cups_->ipp_get_integer(id, 0));
  }
  cups_->ipp_delete(answer);
  return accepted;
}

void IppPrinterDevice::RequestCancel(http_t* http, int job) {
  cups_->ipp_delete(cups_->do_request(http, NewRequest(IPP_OP_CANCEL_JOB, job), resource_.c_str()));
}

void IppPrinterDevice::Finish() {
  if (http_ == nullptr) return;
  if (!EndDocument()) {
    FailJob(LastFailure(PrinterFailure::kIppJobRefused), cups_->last_error_string());
  }
  if (job() != 0) FollowJob();
  SetJob(0);  // ended: nothing is left to cancel
  CloseConnection();
}

void IppPrinterDevice::FollowJob() {
  const CupsLibrary& cups = *cups_;
  steps().BeforeWait();
  static const char* const kWanted[] = {"job-state", "job-state-message", "job-state-reasons"};
  int pause = kFirstPollMilliseconds;
  for (;;) {
    ipp_t* request = NewRequest(IPP_OP_GET_JOB_ATTRIBUTES, job());
    cups.ipp_add_strings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         static_cast<int>(std::size(kWanted)), nullptr, kWanted);
    ipp_t* answer = cups.do_request(http_, request, resource_.c_str());
    if (answer == nullptr) FailJob(PrinterFailure::kIppConnectionLost, cups.last_error_string());
    // A printer that keeps no record of the job, or tells nothing of it, has ended it.
    if (!Accepted(cups.last_error())) {
      cups.ipp_delete(answer);
      return;
    }
    ipp_attribute_t* state = cups.ipp_find_attribute(answer, "job-state", IPP_TAG_ENUM);
    const int job_state = state != nullptr ? cups.ipp_get_integer(state, 0) : IPP_JSTATE_COMPLETED;
    const std::string reason = JobReason(cups, answer);
    cups.ipp_delete(answer);
    if (job_state == IPP_JSTATE_COMPLETED) return;
    if (job_state == IPP_JSTATE_ABORTED || job_state == IPP_JSTATE_CANCELED) {
      // Ended at the printer: nothing is left to cancel.
      Fail(job_state == IPP_JSTATE_ABORTED ? PrinterFailure::kIppJobAborted
                                           : PrinterFailure::kIppJobCanceled,
           reason);
    }
    // Still pending or printing: a pause in slices, each with a step boundary.
    const auto until = WaitClock::now() + std::chrono::milliseconds(pause);
    while (MillisecondsLeft(until) > 0) WaitOneSlice(-1, steps());
    pause = std::min(pause * 2, kLongestPollMilliseconds);
  }
}

}  // namespace keldo
