/*
 * Turns port writes into printer bytes: the value last written to the data port goes out once as
 * the strobe falls, and repeated low writes send nothing.
 */
#include "printer/emulated_port.h"

namespace keldo {

std::uint8_t EmulatedPort::Read(std::uint16_t port) {
  return port == kStatusPort ? kReadyBit : 0x00;
}

void EmulatedPort::Write(std::uint16_t port, std::uint8_t value) {
  if (port == kDataPort) {
    data_ = value;
  } else if (port == kControlPort && value == kStrobeLow) {
    if (!strobe_low_) printer_.WriteByte(static_cast<char>(data_));
    strobe_low_ = true;
  } else if (port == kControlPort && value == kStrobeHigh) {
    strobe_low_ = false;
  }
}

}  // namespace keldo
