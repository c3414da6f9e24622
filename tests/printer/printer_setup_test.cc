#include "printer/printer_setup.h"

#include "platform/run_error.h"

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/memory_platform.h"
#include "support/printer_bytes.h"
#include "support/error_number.h"

namespace keldo {
namespace {

TEST(PrinterSetupTest, TheSequenceOfTheSelectedCommandSet) {
  const std::pair<int, std::string> cases[] = {
      {0, test::Hex("1B 63 31 1B 45 1C 43 1B 42")},
      {1, test::Hex("1B 40 1C 53 03 03 1B 30 1B 4D")},
      {2, test::kSetupEscp},
      {-1, test::kSetupEscp},
  };
  for (const auto& [type, expected] : cases) {
    test::MemoryPrinterDevice device;
    test::MemoryConsole console;
    SystemPrinter printer(device);
    Settings settings;
    settings.printerType = static_cast<std::int16_t>(type);
    InitPrinter(settings, console, printer);
    EXPECT_TRUE(test::SameBytes(expected, device.bytes)) << "E" << type;
    EXPECT_EQ(console.lines,
              (std::vector<std::string>{"プリンタの初期設定をします。", "プリンタの初期設定をしました。"}));
  }
}

TEST(PrinterSetupTest, TheDeviceOpensAfterTheFirstMessageAndHasTheBytesBeforeTheSecond) {
  test::Timeline timeline;
  test::MemoryPrinterDevice device(&timeline);
  test::MemoryConsole console(&timeline);
  SystemPrinter printer(device);
  InitPrinter(Settings{}, console, printer);
  EXPECT_EQ(timeline, (test::Timeline{"console: プリンタの初期設定をします。", "open", "write 9",
                                      "console: プリンタの初期設定をしました。"}));
}

TEST(PrinterSetupTest, AnErrorWhileSendingEndsBeforeTheSecondMessage) {
  test::MemoryPrinterDevice device;
  device.fail_write = {{0, ENOSPC}};
  test::MemoryConsole console;
  SystemPrinter printer(device);
  EXPECT_EQ(test::ErrorNumberOf([&] { InitPrinter(Settings{}, console, printer); }), 27);
  EXPECT_EQ(console.lines, (std::vector<std::string>{"プリンタの初期設定をします。"}));
}

}  // namespace
}  // namespace keldo
