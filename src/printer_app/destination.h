#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldo {

// The keldo destination (a KELDO_PRN value) of a printer's device URI: socket://HOST[:PORT] as it
// is, file:///dev/usb/lpN and file:///dev/lpN as the device's path. Any other URI names no
// destination: a printer application never writes files elsewhere.
std::optional<std::string> DestinationOf(std::string_view device_uri);

// True for the kernel's printer device files (/dev/usb/lpN, /dev/lpN).
bool IsPrinterDevicePath(std::string_view path);

}  // namespace keldo
