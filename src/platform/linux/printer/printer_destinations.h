#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_device.h"
#include "platform/printer_interface.h"
#include "platform/step_boundary.h"

namespace keldo {

// What a KELDO_PRN value names.
enum class DestinationKind {
  kFile,            // a path: a file, a device, a FIFO
  kStandardOutput,  // "-"
  kCups,            // "cups:" or "cups:QUEUE"
  kSocket,          // "socket://HOST[:PORT][/][?OPTIONS]"
  kIpp,             // "ipp://" or "ipps://HOST[:PORT]/PATH"
  kNone,            // no destination keldo has: an error at the first printer write
};

// Something in the value that keldo passes over: subject is the setting's own bytes (shown
// safely by whoever writes the warning), reason keldo's English text.
struct DestinationWarning {
  std::string subject;
  std::string reason;
  bool operator==(const DestinationWarning&) const = default;
};

// A KELDO_PRN value read: what it names, or why it names nothing.
struct PrinterDestination {
  DestinationKind kind = DestinationKind::kFile;
  // kFile: the file's path; kCups: the queue (empty: the default one); kIpp: the resource.
  std::string path;
  std::string host;  // kSocket, kIpp: a name or a numeric address, IPv6 without its brackets
  std::string port;  // kSocket, kIpp: decimal
  bool numeric_host = false;         // written in brackets
  std::string uri;                   // kIpp: the whole URI, its scheme in lower case
  std::vector<std::string> options;  // kSocket: each NAME or NAME=VALUE of the "?" part
  std::vector<DestinationWarning> warnings;
  // kFile: a name without a directory that reads like a printer (lp0, prn, cups): a new file
  // made under it gets a warning.
  bool device_like_name = false;
  // kNone: why, for the detail line (keldo's own text: the setting is named in front of it).
  std::string error;
  bool operator==(const PrinterDestination&) const = default;
};

// Reads a KELDO_PRN value. A scheme (RFC 3986: a letter, then letters, digits, "+", "-", ".",
// then ":" with no "/" before it) is compared without case; a value with a colon and no "/"
// before it is never a path.
PrinterDestination ParseDestination(std::string_view setting);

// The detail line's reason for a scheme keldo does not have, listing the destinations it has.
std::string UnknownSchemeReason(std::string_view scheme);

// A setting from the environment, in the console encoding, as a diagnostic shows it (CP932, shown
// safely).
std::string ShownSetting(std::string_view setting, const std::string& console_encoding);

// True for KELDO_PRN=-: the printer bytes on standard output, the console on standard error.
bool PrinterOnStandardOutput(const char* setting);

// The warnings about a KELDO_PRN value (CP932, shown safely), for the start of the run.
std::vector<std::string> DestinationWarnings(const PrinterDestination& destination,
                                             std::string_view setting,
                                             const std::string& console_encoding);

// The warning for a new regular file made under a name that reads like a printer (CP932).
std::string NewFileWarning(std::string_view setting, const std::string& console_encoding);

// The system printer device of a destination: standard_output_open false, standard output was
// closed when the process started (see StandardOutputClosedAtStart) and writing to it fails as
// writing to a closed descriptor; a destination of kind kNone fails at its open with error 68.
// on_new_file: called when a name that reads like a printer made a new regular file.
std::unique_ptr<PrinterDevice> MakePrinterDevice(const PrinterDestination& destination,
                                                 bool standard_output_open, StepBoundary& steps,
                                                 std::function<void()> on_new_file = {});
// The same for a KELDO_PRN value as it stands (unset or empty: keldo.prn in the current
// directory).
std::unique_ptr<PrinterDevice> MakePrinterDevice(const char* setting, bool standard_output_open,
                                                 StepBoundary& steps);

// The printer interface named by KELDO_PORT: null (unset, empty or "prn") is none, the default
// line path, where the lines join the KELDO_PRN stream; "ppdev:/dev/parportN" a real parallel
// port; anything else names no port (error 68 at the first access). Its errors name it (the setting
// in the console encoding).
std::unique_ptr<PrinterInterface> MakePrinterPort(const char* setting,
                                                  const std::string& console_encoding);

// A URI's password hidden: "ipp://ann:***@host/..." for "ipp://ann:secret@host/...", so that a
// diagnostic never shows it; anything else as it is.
std::string WithoutPassword(std::string_view setting);

// KELDO_PRN as the user named the destination, for the detail line of a printer error (CP932,
// shown safely, a password hidden): "keldo.prn" when unset, "standard output" for "-".
std::string DestinationName(const char* setting, const std::string& console_encoding);

}  // namespace keldo
