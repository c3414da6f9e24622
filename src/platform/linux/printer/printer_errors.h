#pragma once

#include <optional>
#include <string_view>

#include "platform/error_table.h"

namespace keldo {

// The printer destination's open and write, the printer interface's (a parallel port) open and
// register access, and a socket printer's end of the job: each a failing step of its own.
enum class PrinterPhase { kOpen, kWrite, kPortOpen, kPortAccess, kJobEnd };

// The printer error number for what the system reported, in one place: errno at open or during a
// write, refined for an EIO by the lp driver's status byte when there is one.
int PrinterErrorNumber(int err, PrinterPhase phase, std::optional<int> lp_status = std::nullopt);

// Throws the run error for a printer failure.
[[noreturn]] void ThrowPrinterError(int err, PrinterPhase phase,
                                    std::optional<int> lp_status = std::nullopt);

namespace printer_failure {
// A printer failure's value: its failing step, which must have its row in kPrinterFailureRows
// (a failure without one does not compile).
consteval int StepWithARow(Step step) {
  if (!HasPrinterFailureRow(step)) throw "a printer failure without its row in kPrinterFailureRows";
  return static_cast<int>(step);
}
}  // namespace printer_failure

// Failures that the system reports other than by errno: a host name that does not resolve, a
// connect that runs out of time, what a CUPS scheduler answers. Each is its failing step, whose
// message and reason kPrinterFailureRows holds.
enum class PrinterFailure {
  // getaddrinfo found no address: the destination names nothing
  kUnknownHost = printer_failure::StepWithARow(Step::kPrinterUnknownHost),
  // the printer did not answer the connect in time
  kConnectTimedOut = printer_failure::StepWithARow(Step::kPrinterConnectTimedOut),
  // CUPS knows no such queue (or has no default one)
  kNoSuchDestination = printer_failure::StepWithARow(Step::kPrinterNoSuchDestination),
  // the CUPS scheduler does not answer
  kSchedulerUnreachable = printer_failure::StepWithARow(Step::kPrinterSchedulerUnreachable),
  // the CUPS scheduler refused the job or its document
  kJobRefused = printer_failure::StepWithARow(Step::kPrinterJobRefused),
  // the connection to the CUPS scheduler broke during the job
  kConnectionLost = printer_failure::StepWithARow(Step::kPrinterConnectionLost),
  // libcups cannot be loaded: the package libcups2 is not installed
  kNoCupsLibrary = printer_failure::StepWithARow(Step::kPrinterNoCupsLibrary),
  // an ipp: or ipps: destination that is no printer's address
  kIppBadAddress = printer_failure::StepWithARow(Step::kIppBadAddress),
  // the IPP printer does not answer the connection
  kIppNoAnswer = printer_failure::StepWithARow(Step::kIppNoAnswer),
  // the IPP server has no printer at the address's path
  kIppNoSuchPrinter = printer_failure::StepWithARow(Step::kIppNoSuchPrinter),
  // the IPP printer refused the job or its document
  kIppJobRefused = printer_failure::StepWithARow(Step::kIppJobRefused),
  // the IPP printer took the job and aborted it
  kIppJobAborted = printer_failure::StepWithARow(Step::kIppJobAborted),
  // the job was canceled at the IPP printer, not by keldo
  kIppJobCanceled = printer_failure::StepWithARow(Step::kIppJobCanceled),
  // the connection to the IPP printer broke during the job
  kIppConnectionLost = printer_failure::StepWithARow(Step::kIppConnectionLost),
};

int PrinterFailureNumber(PrinterFailure failure);

[[noreturn]] void ThrowPrinterFailure(PrinterFailure failure);
// The same with the printer's own words after the reason (server_reason: UTF-8, as IPP sends its
// messages; shown safely; empty adds nothing).
[[noreturn]] void ThrowPrinterFailure(PrinterFailure failure, std::string_view server_reason);

}  // namespace keldo
