#include "printer/line_output.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/bytes.h"
#include "support/emulated_port.h"
#include "support/error_number.h"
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

  PrintLine line(std::string_view("A\xFF", 2));
  output.SendLine(line);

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

TEST(LineOutputTest, EveryByteValuePassesUnchangedOnBothLinePaths) {
  const std::string bytes = test::Hex("00 0D 0A 1A FF 1B 41") + std::string(10000, '\0');
  for (const bool handshake : {false, true}) {
    test::MemoryConsole console;
    test::MemoryPrinterDevice device;
    SystemPrinter printer(device);
    test::EmulatedPort port(printer);
    QuietStepBoundary steps;
    LineOutput output =
        handshake ? LineOutput(console, printer, port, steps) : LineOutput(console, printer, steps);
    PrintLine line(bytes);
    PrintLine empty;
    output.SendLine(line);
    output.SendLine(empty);
    EXPECT_TRUE(test::SameBytes(bytes + "\r\n" + "\r\n", device.bytes)) << handshake;
    EXPECT_TRUE(test::SameBytes(bytes, line)) << handshake;  // its line end taken off again
    EXPECT_TRUE(empty.empty()) << handshake;
    EXPECT_EQ(console.lines.size(), 2u);
  }
}

TEST(LineOutputTest, AStreamGetsEachLineWithItsLineEndInOneWriteAfterItsMessage) {
  test::Timeline timeline;
  test::MemoryConsole console(&timeline);
  test::MemoryPrinterDevice device(&timeline);
  SystemPrinter printer(device);
  QuietStepBoundary steps;
  LineOutput output(console, printer, steps);
  PrintLine text("ABC");
  PrintLine bar("DE");
  output.SendLine(text);
  output.EndLine();
  output.EndLine();  // bare line ends that follow one another go out together
  output.SendLine(bar, 2);
  output.EndLine();
  printer.Finish();
  EXPECT_EQ(timeline, (test::Timeline{"console: １行印字中です。", "open", "write 5", "write 4",
                                      "console: １行印字中です。", "write 4",
                                      "console: １行印字中です。", "write 4", "write 2"}));
  EXPECT_EQ(device.bytes, "ABC\r\n\r\n\r\nDE\r\nDE\r\n\r\n");
  // A line goes out from the caller's own bytes, never copied.
  EXPECT_EQ(device.piece_starts[2].front(), bar.data());
  EXPECT_EQ(device.piece_starts[3].front(), bar.data());
}

TEST(LineOutputTest, ARegularFileIsWrittenInBlocksHoldingOneCopyOfARepeatedLine) {
  test::MemoryConsole console;
  test::MemoryPrinterDevice device;
  device.buffers_across_lines = true;
  SystemPrinter printer(device);
  QuietStepBoundary steps;
  LineOutput output(console, printer, steps);
  PrintLine text(1000, 't');
  PrintLine bar(1000, 'b');
  for (int row = 0; row < 100; ++row) {
    output.SendLine(text);
    output.SendLine(bar, 3);
    output.EndLine();
  }
  EXPECT_LT(device.write_sizes.size(), 4u);
  printer.Finish();
  const std::string t(text);
  const std::string b(bar);
  std::string expected;
  for (int row = 0; row < 100; ++row)
    expected += t + "\r\n" + b + "\r\n" + b + "\r\n" + b + "\r\n\r\n";
  EXPECT_TRUE(test::SameBytes(expected, device.bytes));
  // The device is told that the second and third sends repeat the line, and holds it once per
  // row: the one block's pieces hold the second send as a piece of its own, exactly the bar line
  // with its line end, where a copy would have joined the bytes around it into one run.
  const std::size_t bar_line = b.size() + 2;
  EXPECT_EQ(std::count(device.pushes.begin(), device.pushes.end(), PrinterDevice::Push::kLineAgain),
            200);
  ASSERT_EQ(device.piece_sizes.size(), 1u);
  const std::vector<std::size_t>& pieces = device.piece_sizes.front();
  EXPECT_EQ(std::count(pieces.begin(), pieces.end(), bar_line), 100);
  std::size_t held = 0;
  for (const std::size_t size : pieces) held += size;
  EXPECT_EQ(held, expected.size());
}

TEST(LineOutputTest, ALineIsAsItWasWhenItsWriteFails) {
  test::MemoryConsole console;
  test::MemoryPrinterDevice device;
  device.fail_write = {{1, EIO}};
  SystemPrinter printer(device);
  QuietStepBoundary steps;
  LineOutput output(console, printer, steps);
  PrintLine bar("BAR");
  EXPECT_EQ(test::ErrorNumberOf([&] { output.SendLine(bar, 3); }), 25);
  EXPECT_EQ(bar, "BAR");
  EXPECT_EQ(device.bytes, "BAR\r\n");  // the first of the three
}

}  // namespace
}  // namespace keldo
