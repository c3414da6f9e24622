/*
 * Latches the data byte and passes it to the printer when the strobe goes low; the strobe must go
 * high before another byte passes.
 */
#include "support/emulated_port.h"

#include <string_view>

namespace keldo::test {

void EmulatedPort::Write(std::uint16_t port, std::uint8_t value) {
  if (port == kDataPort) {
    data_ = value;
  } else if (port == kControlPort && value == kStrobeLow) {
    const char byte = static_cast<char>(data_);
    if (!strobe_low_) printer_.Write(std::string_view(&byte, 1));
    strobe_low_ = true;
  } else if (port == kControlPort && value == kStrobeHigh) {
    strobe_low_ = false;
  }
}

}  // namespace keldo::test
