/*
 * Turns a printer's device URI into the destination that jobs are written to, letting file URIs
 * through only when their path has the form of a kernel printer device.
 */
#include "printer_app/destination.h"

#include <algorithm>
#include <array>

namespace keldo {
namespace {

constexpr std::array<std::string_view, 2> kDevicePrefixes = {"/dev/usb/lp", "/dev/lp"};

bool IsDigits(std::string_view text) {
  // all_of is true for no characters, so without the first test a bare /dev/lp would pass.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool IsPrinterDevicePath(std::string_view path) {
  for (const std::string_view prefix : kDevicePrefixes) {
    // Digits to the very end: /dev/usb/lp0 leaves "0" and passes, while /dev/lp0/../sda leaves a
    // slash and fails.
    if (path.starts_with(prefix) && IsDigits(path.substr(prefix.size()))) return true;
  }
  return false;
}

std::optional<std::string> DestinationOf(std::string_view device_uri) {
  if (device_uri.starts_with("socket://") && device_uri.size() > 9) {
    return std::string(device_uri);
  }
  constexpr std::string_view kFile = "file://";
  if (device_uri.starts_with(kFile) && IsPrinterDevicePath(device_uri.substr(kFile.size()))) {
    return std::string(device_uri.substr(kFile.size()));
  }
  return std::nullopt;
}

}  // namespace keldo
