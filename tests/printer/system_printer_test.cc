#include "printer/system_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_error.h"
#include "support/error_number.h"
#include "support/memory_platform.h"

namespace keldo {
namespace {

TEST(SystemPrinterTest, OpensAtTheFirstWriteAndAddsNothing) {
  test::MemoryPrinterDevice device;
  {
    SystemPrinter printer(device);
    printer.Close();
  }
  EXPECT_FALSE(device.opened);  // no printer write, no file
  EXPECT_FALSE(device.closed);

  SystemPrinter printer(device);
  printer.Write("\x1B@");
  EXPECT_TRUE(device.opened);
  printer.EndLine();
  printer.Write(std::string("\0\x1A", 2));
  printer.Close();
  EXPECT_EQ(device.bytes, std::string("\x1B@\r\n\0\x1A", 6));
  EXPECT_TRUE(device.closed);
}

TEST(SystemPrinterTest, AFailedWriteIsNotWrittenAgainAtTheClose) {
  test::MemoryPrinterDevice device;
  device.fail_write = {{1, EIO}};
  SystemPrinter printer(device);
  printer.Write("AB");
  printer.LineBoundary();  // write 0: "AB"
  // write 1: the line and its CR LF fail
  EXPECT_EQ(test::ErrorNumberOf([&] { printer.SendPrintedLine("CD\r\n"); }), 25);
  printer.EndLine();
  printer.Close();
  EXPECT_EQ(device.bytes, "AB");
  EXPECT_EQ(device.write_sizes, (std::vector<std::size_t>{2, 4}));  // nothing after the failure
}

TEST(SystemPrinterTest, AStoppedRunWritesOutWhatWasHandedOver) {
  test::MemoryPrinterDevice device;
  device.buffers_across_lines = true;
  SystemPrinter printer(device);
  printer.Write("line");
  printer.EndLine();
  EXPECT_TRUE(device.bytes.empty());  // a file holds bytes across lines
  printer.Close();
  EXPECT_EQ(device.bytes, "line\r\n");
}

using Push = PrinterDevice::Push;

TEST(HoldingPrinterDeviceTest, AStreamHoldsOnlyBytesThatEndNoLineUntilTheNextLine) {
  test::MemoryPrinterDevice device;
  device.Open();
  test::WriteTo(device, "SET", Push::kMayWait);
  EXPECT_TRUE(device.write_sizes.empty());
  test::WriteTo(device, "L1\r\n");  // with what is held, in one write of two pieces
  test::WriteTo(device, "L1\r\n", Push::kLineAgain);
  test::WriteTo(device, "\r\n", Push::kMayWait);
  test::WriteTo(device, "\r\n", Push::kMayWait);
  device.Write({}, Push::kLine);  // a line boundary: the two line ends go out together
  device.Write({}, Push::kLine);  // nothing held: no write
  test::WriteTo(device, "K", Push::kForClose);
  device.Flush();
  EXPECT_EQ(device.piece_sizes, (std::vector<std::vector<std::size_t>>{{3, 4}, {4}, {4}, {1}}));
  device.CloseWithin();
  EXPECT_EQ(device.bytes, "SETL1\r\nL1\r\n\r\n\r\nK");
}

TEST(HoldingPrinterDeviceTest, ARegularFileGathersLinesIntoBlocksAndKeepsWhatAStopLeft) {
  test::MemoryPrinterDevice device;
  device.buffers_across_lines = true;
  device.Open();
  const std::string line(1000, 'x');
  std::size_t handed = 0;
  for (int i = 0; device.write_sizes.empty(); ++i) {
    const bool line_end = i % 2 == 1;  // a line, then its line end
    const std::string_view bytes = line_end ? std::string_view("\r\n") : std::string_view(line);
    test::WriteTo(device, bytes, line_end ? Push::kMayWait : Push::kLine);
    handed += bytes.size();
    device.Write({}, Push::kLine);  // a line boundary does not cut a block short
  }
  // The write that filled the block took everything handed over, no more than a line past it.
  EXPECT_EQ(device.write_sizes, std::vector<std::size_t>{handed});
  EXPECT_GE(handed, BufferingPrinterDevice::kFileBlock);
  EXPECT_LT(handed, BufferingPrinterDevice::kFileBlock + line.size() + 2);
  // Bytes kept after a stop are written by the close alone, however many they are.
  const std::string kept(BufferingPrinterDevice::kFileBlock + 1, 'k');
  test::WriteTo(device, kept, Push::kForClose);
  EXPECT_EQ(device.write_sizes.size(), 1u);
  device.CloseWithin();
  EXPECT_EQ(device.bytes.size(), handed + kept.size());
  EXPECT_EQ(device.bytes.substr(handed), kept);
}

}  // namespace
}  // namespace keldo
