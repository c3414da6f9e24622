#pragma once

#include <optional>

namespace keldo {

enum class PrinterPhase { kOpen, kWrite };

// The printer error number for what the system reported, in one place: errno at open or during a
// write, refined for an EIO by the lp driver's status byte when there is one.
int PrinterErrorNumber(int err, PrinterPhase phase, std::optional<int> lp_status = std::nullopt);

// Throws the run error for a printer failure.
[[noreturn]] void ThrowPrinterError(int err, PrinterPhase phase,
                                    std::optional<int> lp_status = std::nullopt);

}  // namespace keldo
