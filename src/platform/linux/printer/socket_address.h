#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The address of "HOST", "HOST:PORT", "[V6]" or "[V6]:PORT" (what follows "socket://"); none when
// the text names no host or no valid port.
std::optional<SocketAddress> ParseSocketAddress(std::string_view text);

}  // namespace keldo
