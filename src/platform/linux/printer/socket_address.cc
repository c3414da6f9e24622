/*
 * Reads the destination text of a socket printer into a host and a port, writes such an address
 * back as text, and judges the options that may follow it. ReadSocketAddress cuts the text at its
 * brackets or colon, has PortProblem check the port, and answers with either an address or the
 * first problem met. SplitSocketOptions yields the single options that SocketOptionMisfit takes
 * one at a time. Nothing here keeps state or opens a connection.
 */
#include "platform/linux/printer/socket_address.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "platform/linux/printer/socket_printer_device.h"

namespace keldo {
namespace {

AddressProblem PortProblem(std::string_view port) {
  if (port.empty()) return AddressProblem::kNoPort;
  unsigned long value = 0;
  for (const char c : port) {
    if (c < '0' || c > '9') return AddressProblem::kPortNotANumber;
    // Leading zeros are still a port; a long run of digits stops counting past the range.
    if (value <= 65535) value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // The loop adds a digit only while value is at most 65535, so value never passes 655359 and
  // cannot overflow: 99999999 stops at 99999 and is out of range. A port of zeros alone ends at 0
  // and is refused too.
  return value >= 1 && value <= 65535 ? AddressProblem::kNone : AddressProblem::kPortOutOfRange;
}

AddressReading Problem(AddressProblem problem) { return AddressReading{std::nullopt, problem}; }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A switch of the socket backend: no value, on, yes or true is on, anything else off.
bool SwitchedOn(std::string_view value) {
  return value.empty() || SameLetters(value, "on") || SameLetters(value, "yes") ||
         SameLetters(value, "true");
}

}  // namespace

AddressReading ReadSocketAddress(std::string_view text, std::string_view default_port) {
  std::string_view host;
  std::string_view port = default_port;
  bool bracketed = false;
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return Problem(AddressProblem::kUnclosedBracket);
    // For "[::1]:9100" close is 4, so the host is the 3 characters between the brackets and rest
    // is ":9100". What the brackets hold is not checked here: numeric_host makes
    // SocketPrinterDevice::Open ask getaddrinfo for a numeric address only.
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return Problem(AddressProblem::kAfterBracket);
      port = rest.substr(1);
    }
    bracketed = true;
  } else {
    const std::size_t colon = text.find(':');
    host = text.substr(0, colon);
    if (colon != std::string_view::npos) {
      // A second colon means an IPv6 address written without brackets: it has no port.
      if (text.find(':', colon + 1) != std::string_view::npos) {
        host = text;
      } else {
        // "HOST:" leaves the port empty, which is reported as kNoPort; the default port stands
        // only when there is no colon.
        port = text.substr(colon + 1);
      }
    }
  }
  if (host.empty()) return Problem(AddressProblem::kNoHost);
  if (const AddressProblem problem = PortProblem(port); problem != AddressProblem::kNone) {
    return Problem(problem);
  }
  return AddressReading{SocketAddress{std::string(host), std::string(port), bracketed}};
}

std::string AuthorityOf(const SocketAddress& address) {
  // A bare "::1" has numeric_host false, so its colons must bring the brackets: "::1:9100" would
  // be read back as a host without a port.
  const bool v6 = address.numeric_host || address.host.find(':') != std::string::npos;
  return (v6 ? "[" + address.host + "]" : address.host) + ":" + address.service;
}

std::string_view AddressProblemText(AddressProblem problem) {
  switch (problem) {
    case AddressProblem::kNone: break;
    case AddressProblem::kNoHost: return "no host";
    case AddressProblem::kUnclosedBracket: return "an IPv6 address without its closing ]";
    case AddressProblem::kAfterBracket: return "only :PORT may follow an IPv6 address in []";
    case AddressProblem::kNoPort: return "no port after the colon";
    case AddressProblem::kPortNotANumber: return "the port is not a number";
    case AddressProblem::kPortOutOfRange: return "the port is outside 1-65535";
  }
  return "";
}

std::vector<std::string> SplitSocketOptions(std::string_view query) {
  std::vector<std::string> options;
  std::size_t start = 0;
  while (start <= query.size()) {
    const std::size_t end = std::min(query.find_first_of("&+", start), query.size());
    if (end > start) options.emplace_back(query.substr(start, end - start));
    // Steps over the separator; at the end of the query it passes size() and ends the loop. In
    // "snmp&&waiteof" the second round finds end equal to start and adds nothing.
    start = end + 1;
  }
  return options;
}

std::string SocketOptionMisfit(std::string_view option) {
  const std::size_t equals = option.find('=');
  const std::string_view name = option.substr(0, equals);
  // "snmp" and "snmp=" both give an empty value, which SwitchedOn takes as on.
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
  if (SameLetters(name, "waiteof")) {
    return SwitchedOn(value) ? "" : "keldo always waits for the printer to end the job";
  }
  if (SameLetters(name, "snmp")) {
    return SwitchedOn(value) ? "keldo asks no printer for its state by SNMP" : "";
  }
  if (SameLetters(name, "contimeout")) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(SocketPrinterDevice::kConnectTimeout);
    return "keldo waits " + std::to_string(seconds.count()) + " seconds for the connection";
  }
  return "CUPS's socket backend has no such option";
}

}  // namespace keldo
