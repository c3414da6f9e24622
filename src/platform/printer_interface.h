#pragma once

#include <cstdint>

namespace keldo {

// The printer interface's three registers of the 8255 (data, status, strobe control); abstract
// so that the handshake can run against an emulation, a real parallel port or a recorder in tests.
class PrinterInterface {
 public:
  static constexpr std::uint16_t kDataPort = 0x40;
  static constexpr std::uint16_t kStatusPort = 0x42;
  static constexpr std::uint16_t kControlPort = 0x46;
  static constexpr std::uint8_t kReadyBit = 0x04;
  static constexpr std::uint8_t kStrobeLow = 0x0E;
  static constexpr std::uint8_t kStrobeHigh = 0x0F;

  virtual ~PrinterInterface() = default;
  virtual std::uint8_t Read(std::uint16_t port) = 0;
  virtual void Write(std::uint16_t port, std::uint8_t value) = 0;
};

}  // namespace keldo
