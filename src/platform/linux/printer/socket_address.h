#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// Where a socket:// printer listens.
struct SocketAddress {
  std::string host;     // a name or a numeric address, IPv6 without its brackets
  std::string service;  // the port in decimal
  bool numeric_host;    // written in brackets: only a numeric IPv6 address is meant
  bool operator==(const SocketAddress&) const = default;
};

// AppSocket (raw TCP) printers listen on this port unless told otherwise.
inline constexpr std::string_view kAppSocketPort = "9100";

// Why a text names no address.
enum class AddressProblem {
  kNone,
  kNoHost,           // nothing before the port, or empty brackets
  kUnclosedBracket,  // "[::1" without its "]"
  kAfterBracket,     // "[::1]9100": something other than ":PORT" after the "]"
  kNoPort,           // a colon with no port after it
  kPortNotANumber,   // a port of other characters than digits
  kPortOutOfRange,   // 0, or beyond 65535
};

struct AddressReading {
  std::optional<SocketAddress> address;  // none: problem says why
  AddressProblem problem = AddressProblem::kNone;
};

// The address of "HOST", "HOST:PORT", "[V6]" or "[V6]:PORT" (an authority of a URI), the port
// `default_port` when none is written; a bare IPv6 address ("::1", two colons or more) has no
// port.
AddressReading ReadSocketAddress(std::string_view text,
                                 std::string_view default_port = kAppSocketPort);

// The address of what follows "socket://" in its plain form; none when the text names no host or
// no valid port.
inline std::optional<SocketAddress> ParseSocketAddress(std::string_view text) {
  return ReadSocketAddress(text).address;
}

// The address as an authority that ParseSocketAddress reads back: "HOST:PORT" or "[V6]:PORT".
std::string AuthorityOf(const SocketAddress& address);

// What a problem is, for a detail line.
std::string_view AddressProblemText(AddressProblem problem);

// The options of a socket:// URI as CUPS's socket backend reads them (what follows "?"): each
// NAME or NAME=VALUE, separated by "&" or "+"; empty ones left out.
std::vector<std::string> SplitSocketOptions(std::string_view query);

// Why an option of CUPS's socket backend does not apply to keldo; empty when keldo does what it
// asks anyway (waiteof on, snmp off).
std::string SocketOptionMisfit(std::string_view option);

}  // namespace keldo
