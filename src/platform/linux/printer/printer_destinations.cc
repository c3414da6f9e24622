#include "platform/linux/printer/printer_destinations.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/linux/printer/socket_address.h"

namespace keldo {
namespace {

constexpr std::string_view kDefaultFile = "keldo.prn";
constexpr std::string_view kStandardOutput = "-";
// IPP printers listen on this port unless told otherwise.
constexpr std::string_view kIppPort = "631";

// The destinations keldo has, as a detail line lists them.
constexpr std::string_view kForms =
    "prints to a path (a file or device; with a colon: ./NAME), - (standard output), "
    "cups: or cups:QUEUE, socket://HOST[:PORT], ipp:// or ipps://HOST[:PORT]/PATH";

// Names that read like a printer rather than a file, compared without case; each may end in
// digits (lp0, lpt1, usb2).
constexpr std::string_view kDeviceLikeNames[] = {"lp",   "lpt", "prn",  "usb", "usblp", "parport",
                                                 "cups", "ipp", "ipps", "lpd", "socket"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = Lower(c);
  return lower;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// RFC 3986's scheme: a letter, then letters, digits, "+", "-" and ".".
bool IsScheme(std::string_view text) {
  if (text.empty() || !IsLetter(text.front())) return false;
  for (const char c : text) {
    if (!IsLetter(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool ReadsLikeADevice(std::string_view name) {
  std::string lower = LowerCase(name);
  while (!lower.empty() && IsDigit(lower.back())) lower.pop_back();
  for (const std::string_view device : kDeviceLikeNames) {
    if (lower == device) return true;
  }
  return false;
}

PrinterDestination NoDestination(std::string error) {
  PrinterDestination destination;
  destination.kind = DestinationKind::kNone;
  destination.error = std::move(error);
  return destination;
}

// A value of a form keldo does not have: the detail line lists those it has.
PrinterDestination NotAForm(std::string_view why) {
  return NoDestination(std::string(why) + "; keldo " + std::string(kForms));
}

PrinterDestination PathDestination(std::string_view path) {
  PrinterDestination destination;
  destination.path = std::string(path);
  destination.device_like_name = ReadsLikeADevice(path);
  return destination;
}

// "cups:" or "cups:QUEUE": a CUPS queue's name has no "/", "#", blank or control character.
PrinterDestination CupsDestination(std::string_view queue) {
  for (const char c : queue) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '#' || c == ' ' || byte < 0x20 || byte == 0x7F) {
      return NotAForm("not the name of a CUPS queue");
    }
  }
  PrinterDestination destination;
  destination.kind = DestinationKind::kCups;
  destination.path = std::string(queue);
  return destination;
}

// The authority of "//AUTHORITY..." and what follows it; none when the "//" is missing.
struct Authority {
  std::string_view authority;
  std::string_view rest;  // from the "/", "?" or "#" that ends the authority
};

std::optional<Authority> SplitAuthority(std::string_view hierarchy) {
  if (!hierarchy.starts_with("//")) return std::nullopt;
  hierarchy.remove_prefix(2);
  const std::size_t end = std::min(hierarchy.find_first_of("/?#"), hierarchy.size());
  return Authority{hierarchy.substr(0, end), hierarchy.substr(end)};
}

// Sets host, port and numeric_host from an authority; false (and the destination an error) when
// it names no address.
bool TakeAddress(std::string_view authority, std::string_view default_port,
                 PrinterDestination& destination) {
  const AddressReading reading = ReadSocketAddress(authority, default_port);
  if (!reading.address) {
    destination = NoDestination(std::string(AddressProblemText(reading.problem)));
    return false;
  }
  destination.host = reading.address->host;
  destination.port = reading.address->service;
  destination.numeric_host = reading.address->numeric_host;
  return true;
}

// "socket://HOST[:PORT][/][?OPTIONS]", as CUPS writes its socket URIs.
PrinterDestination SocketDestination(std::string_view hierarchy) {
  const std::optional<Authority> parts = SplitAuthority(hierarchy);
  if (!parts) return NotAForm("a socket printer is socket://HOST[:PORT]");
  std::string_view rest = parts->rest;
  if (rest.starts_with('/')) rest.remove_prefix(1);
  if (!rest.empty() && rest.front() != '?') {
    return NotAForm("a socket printer has no path: socket://HOST[:PORT][/][?OPTIONS]");
  }
  PrinterDestination destination;
  destination.kind = DestinationKind::kSocket;
  if (!TakeAddress(parts->authority, kAppSocketPort, destination)) return destination;
  if (!rest.empty()) destination.options = SplitSocketOptions(rest.substr(1));
  for (const std::string& option : destination.options) {
    std::string misfit = SocketOptionMisfit(option);
    if (!misfit.empty()) destination.warnings.push_back({option, std::move(misfit)});
  }
  return destination;
}

// "ipp://" or "ipps://HOST[:PORT]/PATH".
PrinterDestination IppDestination(std::string_view scheme, std::string_view hierarchy) {
  const std::optional<Authority> parts = SplitAuthority(hierarchy);
  if (!parts || parts->rest.starts_with('#')) {
    return NotAForm("an IPP printer is " + LowerCase(scheme) + "://HOST[:PORT]/PATH");
  }
  PrinterDestination destination;
  destination.kind = DestinationKind::kIpp;
  if (!TakeAddress(parts->authority, kIppPort, destination)) return destination;
  destination.path = parts->rest.empty() ? "/" : std::string(parts->rest);
  destination.uri = LowerCase(scheme) + ":" + std::string(hierarchy);
  return destination;
}

}  // namespace

PrinterDestination ParseDestination(std::string_view setting) {
  if (setting.empty()) return PathDestination(kDefaultFile);
  if (setting == kStandardOutput) {
    PrinterDestination destination;
    destination.kind = DestinationKind::kStandardOutput;
    return destination;
  }
  const std::size_t colon = setting.find(':');
  // A "/" before the first colon makes a path of it (./a:b); a colon alone never does.
  if (colon == std::string_view::npos || setting.find('/') < colon) {
    return PathDestination(setting);
  }
  const std::string_view scheme = setting.substr(0, colon);
  const std::string_view rest = setting.substr(colon + 1);
  if (!IsScheme(scheme)) {
    return NotAForm(
        "a colon without a / before it and no scheme (a letter, then letters, "
        "digits, +, - or .) in front of it");
  }
  const std::string lower = LowerCase(scheme);
  if (lower == "cups") return CupsDestination(rest);
  if (lower == "socket") return SocketDestination(rest);
  if (lower == "ipp" || lower == "ipps") return IppDestination(scheme, rest);
  return NoDestination(UnknownSchemeReason(scheme));
}

std::string UnknownSchemeReason(std::string_view scheme) {
  return "keldo has no " + LowerCase(scheme) + ": destination; it " + std::string(kForms);
}

}  // namespace keldo
