#include "platform/linux/printer/printer_errors.h"

#include <linux/lp.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "platform/run_error.h"
#include "platform/safe_text.h"
#include "platform/text_encoding.h"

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

// The opens of the destination and of the printer interface: an absent device is no fault.
bool AtOpen(PrinterPhase phase) {
  return phase == PrinterPhase::kOpen || phase == PrinterPhase::kPortOpen;
}

}  // namespace

int PrinterErrorNumber(int err, PrinterPhase phase, std::optional<int> lp_status) {
  if (err == ENODEV) return AtOpen(phase) ? error::kDeviceUnavailable : error::kDeviceFault;
  if (err == EIO && lp_status.has_value()) {
    // The kernel's lp driver: paper out, or not selected (off line).
    if ((*lp_status & LP_POUTPA) != 0) return error::kOutOfPaper;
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
  if (err == EIO && lp_status.has_value()) {
    if (number == error::kOutOfPaper) reason = "out of paper";
    if (number == error::kDeviceTimeout) reason = "the printer is off line";
  }
  // By PrinterPhase, in its order.
  static constexpr Step kSteps[] = {Step::kPrinterOpen, Step::kPrinterWrite, Step::kPortOpen,
                                    Step::kPortAccess, Step::kPrinterJobEnd};
  static_assert(std::size(kSteps) == static_cast<std::size_t>(PrinterPhase::kJobEnd) + 1);
  throw RunError(number, kSteps[static_cast<int>(phase)], std::move(reason));
}

namespace {

// Each failure has its row: its value says so (printer_failure::StepWithARow).
const PrinterFailureRow& RowOf(PrinterFailure failure) {
  return *PrinterFailureRowOf(static_cast<Step>(failure));
}

}  // namespace

int PrinterFailureNumber(PrinterFailure failure) { return RowOf(failure).number; }

void ThrowPrinterFailure(PrinterFailure failure) { ThrowPrinterFailure(failure, {}); }

void ThrowPrinterFailure(PrinterFailure failure, std::string_view server_reason) {
  const PrinterFailureRow& row = RowOf(failure);
  std::string reason(row.reason);
  if (!server_reason.empty()) {
    // A server's text is no text of keldo's: what CP932 cannot show is escaped, as are controls.
    EncodingConverter to_sjis("CP932", "UTF-8", Unconvertible::kEscape);
    reason += ": " + SafeText(to_sjis.Convert(server_reason));
  }
  throw RunError(row.number, row.step, std::move(reason));
}

}  // namespace keldo
