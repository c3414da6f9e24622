#include "support/emulated_port.h"

#include <gtest/gtest.h>

#include "support/memory_platform.h"

namespace keldo::test {
namespace {

TEST(EmulatedPortTest, TheEmulatedInterfaceTakesBytesOnTheStrobesFallingEdge) {
  MemoryPrinterDevice device;
  SystemPrinter printer(device);
  EmulatedPort port(printer);
  EXPECT_EQ(port.Read(0x42) & 0x04, 0x04);
  port.Write(0x40, 'X');
  port.Write(0x46, 0x0E);
  port.Write(0x46, 0x0E);  // still low: no second byte
  port.Write(0x46, 0x0F);
  port.Write(0x40, 'Y');  // data alone hands nothing over
  port.Write(0x46, 0x0F);
  printer.WriteOut();
  EXPECT_EQ(device.bytes, "X");
}

}  // namespace
}  // namespace keldo::test
