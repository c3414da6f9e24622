#pragma once

#include <optional>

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
// connect that runs out of time, what a CUPS scheduler answers.
enum class PrinterFailure {
  kUnknownHost,           // getaddrinfo found no address: the destination names nothing
  kConnectTimedOut,       // the printer did not answer the connect in time
  kNoSuchDestination,     // CUPS knows no such queue (or has no default one)
  kSchedulerUnreachable,  // the CUPS scheduler does not answer
  kJobRefused,            // the CUPS scheduler refused the job or its document
  kConnectionLost,        // the connection to the CUPS scheduler broke during the job
  kNoCupsLibrary,         // libcups cannot be loaded: the package libcups2 is not installed
};

int PrinterFailureNumber(PrinterFailure failure);

[[noreturn]] void ThrowPrinterFailure(PrinterFailure failure);

}  // namespace keldo
