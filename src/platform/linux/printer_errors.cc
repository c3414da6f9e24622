/*
 * Turns a printer failure into a thrown run error made of a number, the failing step and a reason.
 * Failures with an errno go through ThrowPrinterError, which gets its number from
 * PrinterErrorNumber; those without one go through ThrowPrinterFailure and PrinterFailureNumber.
 * Both throwing functions look up the step in a table indexed by the enum's numeric value, so the
 * order of PrinterPhase and PrinterFailure and the order of these tables must change together.
 */
#include "platform/linux/printer_errors.h"

#include <linux/lp.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "platform/run_error.h"

namespace keldo {
namespace {

struct Mapping {
  int err;
  // When set, the row counts only in the phases AtOpen accepts: ENOENT at kOpen gives
  // kDeviceUnavailable, but at kWrite it matches no row and ends as kDeviceIoError.
  bool at_open_only;
  int number;
};

// What the system reports for a printer device, a file, a socket or a CUPS queue, and the
// printer message it becomes.
constexpr Mapping kMappings[] = {
    {ENOSPC, false, error::kOutOfPaper},
    {EDQUOT, false, error::kOutOfPaper},
    {EFBIG, false, error::kOutOfPaper},
    {EIO, false, error::kDeviceFault},
    {EPIPE, false, error::kDeviceFault},
    {ECONNRESET, false, error::kDeviceFault},
    {EAGAIN, false, error::kDeviceTimeout},
    {ETIMEDOUT, false, error::kDeviceTimeout},
    {ECONNREFUSED, false, error::kDeviceTimeout},
    {EHOSTUNREACH, false, error::kDeviceTimeout},
    {ENETUNREACH, false, error::kDeviceTimeout},
    {ENOENT, true, error::kDeviceUnavailable},
    {ENXIO, true, error::kDeviceUnavailable},
    {EISDIR, true, error::kDeviceUnavailable},
    {ENOTDIR, true, error::kDeviceUnavailable},
    {ELOOP, true, error::kDeviceUnavailable},
    {ENAMETOOLONG, true, error::kDeviceUnavailable},
    // An ioctl of the parallel-port driver on something else: not a parallel port.
    {ENOTTY, true, error::kDeviceUnavailable},
    {EACCES, false, error::kPermissionDenied},
    {EPERM, false, error::kPermissionDenied},
    {EROFS, false, error::kPermissionDenied},
    {ETXTBSY, false, error::kPermissionDenied},
    {EBUSY, false, error::kPermissionDenied},
};

// The opens of the destination and of the printer interface: an absent device is no fault.
bool AtOpen(PrinterPhase phase) {
  return phase == PrinterPhase::kOpen || phase == PrinterPhase::kPortOpen;
}

}  // namespace

// ENODEV is settled ahead of the table because its number depends on the phase, and a row holds
// just one.
int PrinterErrorNumber(int err, PrinterPhase phase, std::optional<int> lp_status) {
  if (err == ENODEV) return AtOpen(phase) ? error::kDeviceUnavailable : error::kDeviceFault;
  // A status that shows neither condition falls through to the table, where EIO is kDeviceFault.
  if (err == EIO && lp_status.has_value()) {
    // The kernel's lp driver: paper out, or not selected (off line).
    if ((*lp_status & LP_POUTPA) != 0) return error::kOutOfPaper;
    // This bit is set while the printer is selected, so here zero is the trouble. Paper is tested
    // first: a status of 0x20, paper out and not selected, gives kOutOfPaper.
    if ((*lp_status & LP_PSELECD) == 0) return error::kDeviceTimeout;
  }
  for (const Mapping& mapping : kMappings) {
    if (mapping.err == err && (!mapping.at_open_only || AtOpen(phase))) {
      return mapping.number;
    }
  }
  return error::kDeviceIoError;
}

void ThrowPrinterError(int err, PrinterPhase phase, std::optional<int> lp_status) {
  const int number = PrinterErrorNumber(err, phase, lp_status);
  std::string reason = std::strerror(err);
  // Only the lp status can turn an EIO into one of these two numbers, since its row in the table
  // gives kDeviceFault; otherwise the strerror text stays.
  if (err == EIO && lp_status.has_value()) {
    if (number == error::kOutOfPaper) reason = "out of paper";
    if (number == error::kDeviceTimeout) reason = "the printer is off line";
  }
  // By PrinterPhase, in its order.
  static constexpr Step kSteps[] = {Step::kPrinterOpen, Step::kPrinterWrite, Step::kPortOpen,
                                    Step::kPortAccess, Step::kPrinterJobEnd};
  // Checks the length only: two swapped entries would still compile and report the wrong step.
  static_assert(std::size(kSteps) == static_cast<std::size_t>(PrinterPhase::kJobEnd) + 1);
  throw RunError(number, kSteps[static_cast<int>(phase)], std::move(reason));
}

int PrinterFailureNumber(PrinterFailure failure) {
  switch (failure) {
    case PrinterFailure::kUnknownHost:
    case PrinterFailure::kNoSuchDestination:
    case PrinterFailure::kNoCupsLibrary: return error::kDeviceUnavailable;
    case PrinterFailure::kConnectTimedOut:
    case PrinterFailure::kSchedulerUnreachable: return error::kDeviceTimeout;
    case PrinterFailure::kJobRefused: return error::kDeviceIoError;
    case PrinterFailure::kConnectionLost: return error::kDeviceFault;
  }
  // Reached only by a value that is no enumerator.
  return error::kDeviceIoError;
}

void ThrowPrinterFailure(PrinterFailure failure) {
  struct Failure {
    Step step;
    const char* reason;
  };
  // By PrinterFailure, in its order.
  static constexpr Failure kFailures[] = {
      {Step::kPrinterUnknownHost, "host not found"},
      {Step::kPrinterConnectTimedOut, "no answer to the connection in time"},
      {Step::kPrinterNoSuchDestination, "no such CUPS destination"},
      {Step::kPrinterSchedulerUnreachable, "the CUPS scheduler does not answer"},
      {Step::kPrinterJobRefused, "the CUPS scheduler refused the job"},
      {Step::kPrinterConnectionLost, "the connection to the CUPS scheduler was lost"},
      {Step::kPrinterNoCupsLibrary,
       "libcups.so.2 cannot be loaded: the package libcups2 is not installed"},
  };
  static_assert(std::size(kFailures) ==
                static_cast<std::size_t>(PrinterFailure::kNoCupsLibrary) + 1);
  // kConnectTimedOut has the value 1 and so takes the second row.
  const Failure& f = kFailures[static_cast<int>(failure)];
  throw RunError(PrinterFailureNumber(failure), f.step, f.reason);
}

}  // namespace keldo
