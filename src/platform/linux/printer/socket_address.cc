#include "platform/linux/printer/socket_address.h"

#include <cstddef>

namespace keldo {
namespace {

bool ValidPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  unsigned value = 0;
  for (const char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

std::optional<SocketAddress> ParseSocketAddress(std::string_view text) {
  std::string_view host;
  std::string_view port = kAppSocketPort;
  bool bracketed = false;
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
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
        port = text.substr(colon + 1);
      }
    }
  }
  if (host.empty() || !ValidPort(port)) return std::nullopt;
  return SocketAddress{std::string(host), std::string(port), bracketed};
}

}  // namespace keldo
