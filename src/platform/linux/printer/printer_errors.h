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

// Failures that the system reports other than by errno: a host name that does not resolve, a
// connect that runs out of time, what a CUPS scheduler answers. Each is its failing step, whose
// message and reason kPrinterFailureRows holds.
enum class PrinterFailure {
  // getaddrinfo found no address: the destination names nothing
  kUnknownHost = static_cast<int>(Step::kPrinterUnknownHost),
  // the printer did not answer the connect in time
  kConnectTimedOut = static_cast<int>(Step::kPrinterConnectTimedOut),
  // CUPS knows no such queue (or has no default one)
  kNoSuchDestination = static_cast<int>(Step::kPrinterNoSuchDestination),
  // the CUPS scheduler does not answer
  kSchedulerUnreachable = static_cast<int>(Step::kPrinterSchedulerUnreachable),
  // the CUPS scheduler refused the job or its document
  kJobRefused = static_cast<int>(Step::kPrinterJobRefused),
  // the connection to the CUPS scheduler broke during the job
  kConnectionLost = static_cast<int>(Step::kPrinterConnectionLost),
  // libcups cannot be loaded: the package libcups2 is not installed
  kNoCupsLibrary = static_cast<int>(Step::kPrinterNoCupsLibrary),
  // an ipp: or ipps: destination that is no printer's address
  kIppBadAddress = static_cast<int>(Step::kIppBadAddress),
  // the IPP printer does not answer the connection
  kIppNoAnswer = static_cast<int>(Step::kIppNoAnswer),
  // the IPP server has no printer at the address's path
  kIppNoSuchPrinter = static_cast<int>(Step::kIppNoSuchPrinter),
  // the IPP printer refused the job or its document
  kIppJobRefused = static_cast<int>(Step::kIppJobRefused),
  // the IPP printer took the job and aborted it
  kIppJobAborted = static_cast<int>(Step::kIppJobAborted),
  // the job was canceled at the IPP printer, not by keldo
  kIppJobCanceled = static_cast<int>(Step::kIppJobCanceled),
  // the connection to the IPP printer broke during the job
  kIppConnectionLost = static_cast<int>(Step::kIppConnectionLost),
};

int PrinterFailureNumber(PrinterFailure failure);

[[noreturn]] void ThrowPrinterFailure(PrinterFailure failure);
// The same with the printer's own words after the reason (server_reason: UTF-8, as IPP sends its
// messages; shown safely; empty adds nothing).
[[noreturn]] void ThrowPrinterFailure(PrinterFailure failure, std::string_view server_reason);

}  // namespace keldo
