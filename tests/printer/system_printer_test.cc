#include "printer/system_printer.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(test::ErrorNumberOf([&] { printer.WriteLine("CD\r\n"); }), 25);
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

}  // namespace
}  // namespace keldo
