#include "printer/line_output.h"

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/memory_platform.h"

namespace keldo {
namespace {

using Access = test::RecordingPort::Access;

constexpr Access kCheck{'c', 0, 0};
constexpr Access kBusy{'r', 0x42, 0x00};
constexpr Access kReady{'r', 0x42, 0x04};
constexpr Access kStrobeLow{'w', 0x46, 0x0E};
constexpr Access kStrobeHigh{'w', 0x46, 0x0F};
constexpr Access Data(std::uint8_t byte) { return {'w', 0x40, byte}; }

TEST(LineOutputTest, HandshakeOrderWithABusyPrinter) {
  test::RecordingPort port(/*busy_reads_per_byte=*/2);
  test::CountingStepBoundary steps(&port);
  test::MemoryConsole console;
  test::Timeline timeline;
  test::MemoryPrinterDevice device(&timeline);
  SystemPrinter printer(device);
  LineOutput output(console, printer, port, steps);

  output.SendLine(std::string("A\xFF", 2));

  std::vector<Access> expected = {kCheck};  // before the first byte
  for (std::uint8_t byte : {std::uint8_t{'A'}, std::uint8_t{0xFF}}) {
    // every pass of the ready wait and every gap between two accesses is a step boundary
    expected.insert(expected.end(), {kBusy, kCheck, kBusy, kCheck, kReady, kCheck, Data(byte),
                                     kCheck, kStrobeLow, kCheck, kStrobeHigh, kCheck});
  }
  expected.push_back(kCheck);  // before the line end
  EXPECT_EQ(port.accesses, expected);
  EXPECT_EQ(port.bytes_strobed, std::string("A\xFF", 2));
  EXPECT_EQ(console.lines, std::vector<std::string>{"１行印字中です。"});
  EXPECT_TRUE(test::SameBytes("\r\n", device.bytes));  // only the line end goes through PRN
}

TEST(LineOutputTest, EveryByteValuePassesUnchangedThroughTheEmulatedInterface) {
  const std::string line = test::Hex("00 0D 0A 1A FF 1B 41") + std::string(10000, '\0');
  test::MemoryConsole console;
  test::MemoryPrinterDevice device;
  SystemPrinter printer(device);
  EmulatedPort port(printer);
  QuietStepBoundary steps;
  LineOutput output(console, printer, port, steps);
  output.SendLine(line);
  output.SendLine("");
  EXPECT_TRUE(test::SameBytes(line + "\r\n" + "\r\n", device.bytes));
  EXPECT_EQ(console.lines.size(), 2u);
}

TEST(LineOutputTest, TheEmulatedInterfaceTakesBytesOnTheStrobesFallingEdge) {
  test::MemoryPrinterDevice device;
  SystemPrinter printer(device);
  EmulatedPort port(printer);
  EXPECT_EQ(port.Read(0x42) & 0x04, 0x04);
  port.Write(0x40, 'X');
  port.Write(0x46, 0x0E);
  port.Write(0x46, 0x0E);  // still low: no second byte
  port.Write(0x46, 0x0F);
  port.Write(0x40, 'Y');   // data alone hands nothing over
  port.Write(0x46, 0x0F);
  printer.WriteOut();
  EXPECT_EQ(device.bytes, "X");
}

TEST(LineOutputTest, ADeviceGetsTheLineBytesBeforeItsLineEnd) {
  test::Timeline timeline;
  test::MemoryConsole console(&timeline);
  test::MemoryPrinterDevice device(&timeline);
  SystemPrinter printer(device);
  EmulatedPort port(printer);
  QuietStepBoundary steps;
  LineOutput output(console, printer, port, steps);
  output.SendLine("ABC");
  output.SendLine("DE");
  EXPECT_EQ(timeline, (test::Timeline{"console: １行印字中です。", "open", "write 3", "write 2",
                                      "console: １行印字中です。", "write 2", "write 2"}));
}

TEST(LineOutputTest, ARegularFileIsWrittenInBlocksAcrossLines) {
  test::MemoryConsole console;
  test::MemoryPrinterDevice device;
  device.buffers_across_lines = true;
  SystemPrinter printer(device);
  EmulatedPort port(printer);
  QuietStepBoundary steps;
  LineOutput output(console, printer, port, steps);
  const std::string line(1000, 'x');
  for (int i = 0; i < 300; ++i) output.SendLine(line);
  EXPECT_LT(device.write_sizes.size(), 4u);
  printer.WriteOut();
  std::string expected;
  for (int i = 0; i < 300; ++i) expected += line + "\r\n";
  EXPECT_TRUE(test::SameBytes(expected, device.bytes));
}

}  // namespace
}  // namespace keldo
