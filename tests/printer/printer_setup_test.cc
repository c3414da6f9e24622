/*
 * Runs InitPrinter against an in-memory device and console, and compares the bytes sent, the
 * messages shown and the order of the two. The settings' printer type picks the byte sequence, and
 * an optional last argument picks between the ESC/P variants. Each run goes through the same
 * stages: first message, check of that argument, opening of the device, bytes, second message. The
 * failure tests stop a run between stages and look at what had already happened.
 */
#include "printer/printer_setup.h"

#include <gtest/gtest.h>

#include "platform/run_error.h"
#include "support/bytes.h"
#include "support/error_number.h"
#include "support/memory_platform.h"
#include "support/printer_bytes.h"

namespace keldo {
namespace {

TEST(PrinterSetupTest, TheSequenceOfTheSelectedCommandSet) {
  // Types 2 and -1 expect the same bytes, so a number other than 0 and 1 still gets an ESC/P
  // set-up, not an error.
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
    EXPECT_EQ(console.lines, (std::vector<std::string>{"プリンタの初期設定をします。",
                                                       "プリンタの初期設定をしました。"}));
  }
}

TEST(PrinterSetupTest, KeldoEscpChoosesTheEscpSequence) {
  // The western bytes are those of type 1 in the table above without 1C 53 03 03.
  const std::pair<const char*, std::string> cases[] = {
      {"", test::kSetupEscp},
      {"japanese", test::kSetupEscp},
      {"western", test::Hex("1B 40 1B 30 1B 4D")},
  };
  for (const auto& [setting, expected] : cases) {
    test::MemoryPrinterDevice device;
    test::MemoryConsole console;
    SystemPrinter printer(device);
    Settings settings;
    settings.printerType = 1;
    InitPrinter(settings, console, printer, setting);
    EXPECT_TRUE(test::SameBytes(expected, device.bytes)) << setting;
    // PC-PR has no such choice.
    test::MemoryPrinterDevice pcpr;
    SystemPrinter pcpr_printer(pcpr);
    InitPrinter(Settings{}, console, pcpr_printer, setting);
    EXPECT_TRUE(test::SameBytes(test::kSetupPcpr, pcpr.bytes)) << setting;
  }
  // Any other value (names have case) ends the set-up with error 68 before any byte.
  const std::int16_t printer_types[] = {0, 1};
  for (const char* setting : {"Western", "kanji", "western "}) {
    // Type 0 refuses a bad value too, although a valid one does not change the bytes it sends.
    for (const std::int16_t type : printer_types) {
      test::MemoryPrinterDevice device;
      test::MemoryConsole console;
      SystemPrinter printer(device);
      Settings settings;
      settings.printerType = type;
      // Caught by hand because the detail text is compared as well as the number.
      try {
        InitPrinter(settings, console, printer, setting);
        ADD_FAILURE() << "no run error for " << setting;
      } catch (const RunError& failure) {
        EXPECT_EQ(failure.number(), error::kDeviceUnavailable);
        EXPECT_EQ(failure.detail(), "KELDO_ESCP=" + std::string(setting) +
                                        ": names no ESC/P set-up (japanese or western)");
      }
      // An unopened device and a lone first message place the check between the two.
      EXPECT_FALSE(device.opened);
      EXPECT_EQ(console.lines, (std::vector<std::string>{"プリンタの初期設定をします。"}));
    }
  }
}

TEST(PrinterSetupTest, TheDeviceOpensAfterTheFirstMessageAndHasTheBytesBeforeTheSecond) {
  // Device and console write to one timeline, which makes their relative order visible.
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
  // Writes count from 0, so the very first one fails; ENOSPC comes out as run error 27.
  device.fail_write = {{0, ENOSPC}};
  test::MemoryConsole console;
  SystemPrinter printer(device);
  EXPECT_EQ(test::ErrorNumberOf([&] { InitPrinter(Settings{}, console, printer); }), 27);
  EXPECT_EQ(console.lines, (std::vector<std::string>{"プリンタの初期設定をします。"}));
}

}  // namespace
}  // namespace keldo
