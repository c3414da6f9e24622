#pragma once

#include <linux/parport.h>

#include <cstdint>
#include <optional>

#include "platform/printer_interface.h"

namespace keldo {

// The 8255 printer interface's registers in terms of a PC parallel port as Linux ppdev shows it.

// Port B of the 8255 from ppdev's status register. PARPORT_STATUS_BUSY is the status register's
// bit, which the port hardware inverts from the Busy line: the bit is 1 while Busy is low, that is
// while the printer can take a byte. So the bit set means ready, as bit 2 of port B.
constexpr std::uint8_t PortBFromStatus(std::uint8_t status) {
  return (status & PARPORT_STATUS_BUSY) != 0 ? PrinterInterface::kReadyBit : 0;
}

// The control lines while the strobe is released: nInit high (the printer is not held in reset)
// and nSelectIn asserted, as the kernel's lp driver leaves them.
constexpr std::uint8_t kIdleControl = PARPORT_CONTROL_SELECT | PARPORT_CONTROL_INIT;

// The control register for an 8255 control word. Only the bit set/reset of port C bit 7, the
// strobe, is a printer command; other words change nothing on a PC parallel port. The kernel's
// PARPORT_CONTROL_STROBE is inverted in hardware from the nStrobe line: setting it pulls nStrobe
// low (active), as the kernel's own compatibility-mode write pulses it.
constexpr std::optional<std::uint8_t> ControlFromWord(std::uint8_t word) {
  if (word == PrinterInterface::kStrobeLow) return kIdleControl | PARPORT_CONTROL_STROBE;
  if (word == PrinterInterface::kStrobeHigh) return kIdleControl;
  return std::nullopt;
}

}  // namespace keldo
