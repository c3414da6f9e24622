#include "platform/linux/printer_errors.h"

#include <linux/lp.h>

#include <cerrno>

#include "platform/run_error.h"

namespace keldo {
namespace {

struct Mapping {
  int err;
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

}  // namespace

int PrinterErrorNumber(int err, PrinterPhase phase, std::optional<int> lp_status) {
  if (err == ENODEV) {
    return phase == PrinterPhase::kOpen ? error::kDeviceUnavailable : error::kDeviceFault;
  }
  if (err == EIO && lp_status.has_value()) {
    // The kernel's lp driver: paper out, or not selected (off line).
    if ((*lp_status & LP_POUTPA) != 0) return error::kOutOfPaper;
    if ((*lp_status & LP_PSELECD) == 0) return error::kDeviceTimeout;
  }
  for (const Mapping& mapping : kMappings) {
    if (mapping.err == err && (!mapping.at_open_only || phase == PrinterPhase::kOpen)) {
      return mapping.number;
    }
  }
  return error::kDeviceIoError;
}

void ThrowPrinterError(int err, PrinterPhase phase, std::optional<int> lp_status) {
  throw RunError(PrinterErrorNumber(err, phase, lp_status), Module::kPlatform,
                 static_cast<std::uint16_t>(0x0500 + (phase == PrinterPhase::kOpen ? 0x10 : 0x20)));
}

int PrinterFailureNumber(PrinterFailure failure) {
  switch (failure) {
    case PrinterFailure::kUnknownHost:
    case PrinterFailure::kNoSuchDestination: return error::kDeviceUnavailable;
    case PrinterFailure::kConnectTimedOut:
    case PrinterFailure::kSchedulerUnreachable: return error::kDeviceTimeout;
    case PrinterFailure::kJobRefused: return error::kDeviceIoError;
    case PrinterFailure::kConnectionLost: return error::kDeviceFault;
  }
  return error::kDeviceIoError;
}

void ThrowPrinterFailure(PrinterFailure failure) {
  throw RunError(PrinterFailureNumber(failure), Module::kPlatform,
                 static_cast<std::uint16_t>(0x0530 + static_cast<int>(failure)));
}

}  // namespace keldo
