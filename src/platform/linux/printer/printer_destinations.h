#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/printer_device.h"
#include "platform/printer_interface.h"
#include "platform/step_boundary.h"

namespace keldo {

// A setting from the environment, in the console encoding, as a diagnostic shows it (CP932, shown
// safely).
std::string ShownSetting(std::string_view setting, const std::string& console_encoding);

// True for KELDO_PRN=-: the printer bytes on standard output, the console on standard error.
bool PrinterOnStandardOutput(const char* setting);

// The system printer named by KELDO_PRN: unset or empty is keldo.prn in the current directory;
// "cups:" or "cups:QUEUE" a raw CUPS job, "socket://HOST[:PORT]" a raw TCP stream, anything else
// a path, "-" standard output (standard_output_open false: it was closed when the process started,
// see StandardOutputClosedAtStart, and writing to it fails as writing to a closed descriptor).
std::unique_ptr<PrinterDevice> MakePrinterDevice(const char* setting, bool standard_output_open,
                                                 StepBoundary& steps);

// The printer interface named by KELDO_PORT: null (unset, empty or "prn") is none, the default
// line path, where the lines join the KELDO_PRN stream; "ppdev:/dev/parportN" a real parallel
// port; anything else names no port (error 68 at the first access). Its errors name it (the setting
// in the console encoding).
std::unique_ptr<PrinterInterface> MakePrinterPort(const char* setting,
                                                  const std::string& console_encoding);

// KELDO_PRN as the user named the destination, for the detail line of a printer error (CP932,
// shown safely): "keldo.prn" when unset, "standard output" for "-".
std::string DestinationName(const char* setting, const std::string& console_encoding);

}  // namespace keldo
