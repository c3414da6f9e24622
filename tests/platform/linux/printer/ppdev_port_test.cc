#include "platform/linux/printer/ppdev_port.h"

#include <gtest/gtest.h>
#include <linux/parport.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/linux/printer/ppdev_registers.h"
#include "platform/linux/printer/printer_destinations.h"
#include "platform/printer_interface.h"
#include "platform/run_error.h"
#include "support/error_number.h"
#include "support/process.h"

namespace keldo {
namespace {

using test::ErrorNumberOf;

// The status register as the parallel-port hardware reports it: the Busy line comes in inverted,
// so the printer is ready while PARPORT_STATUS_BUSY is set, whatever the other lines say.
TEST(PpdevRegisters, PortBSaysReadyWhileTheBusyBitIsSet) {
  struct Case {
    std::uint8_t status;
    std::uint8_t port_b;
  };
  constexpr Case kCases[] = {
      {PARPORT_STATUS_BUSY, PrinterInterface::kReadyBit},
      {0xFF, PrinterInterface::kReadyBit},
      {0x00, 0},
      {static_cast<std::uint8_t>(0xFF & ~PARPORT_STATUS_BUSY), 0},
      {PARPORT_STATUS_ACK | PARPORT_STATUS_SELECT | PARPORT_STATUS_ERROR, 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(PortBFromStatus(c.status), c.port_b) << "status " << int{c.status};
  }
}

// Strobe low (active) sets the control register's strobe bit, which the hardware inverts onto
// nStrobe; the printer is kept out of reset and selected throughout; other 8255 control words
// (other bits of port C, mode words) are no printer command.
TEST(PpdevRegisters, ControlWordsBecomeTheStrobeLineAlone) {
  constexpr std::uint8_t kKeep = PARPORT_CONTROL_INIT | PARPORT_CONTROL_SELECT;
  EXPECT_EQ(ControlFromWord(PrinterInterface::kStrobeLow), kKeep | PARPORT_CONTROL_STROBE);
  EXPECT_EQ(ControlFromWord(PrinterInterface::kStrobeHigh), kKeep);
  for (const std::uint8_t other : {0x00, 0x01, 0x0C, 0x0D, 0x80, 0x82, 0x8E, 0xFF}) {
    EXPECT_EQ(ControlFromWord(other), std::nullopt) << "control word " << int{other};
  }
}

class PpdevPortOpenTest : public ::testing::TestWithParam<std::string> {};

// Something that is not a parallel port: nothing there, a directory, a regular file, /dev/null
// (whose ioctls fail with ENOTTY).
TEST_P(PpdevPortOpenTest, IsNotReadyAtTheFirstAccess) {
  const test::TempDir temp;
  const std::filesystem::path dir = temp.path();
  std::ofstream(dir / "file") << "not a port";
  // A relative name is taken in the temporary directory; "" is the directory itself.
  const std::string path = (dir / GetParam()).string();

  PpdevPort read_first(path);
  EXPECT_EQ(ErrorNumberOf([&] { read_first.Read(PrinterInterface::kStatusPort); }),
            error::kDeviceUnavailable);
  PpdevPort write_first(path);
  EXPECT_EQ(ErrorNumberOf([&] { write_first.Write(PrinterInterface::kDataPort, 0x41); }),
            error::kDeviceUnavailable);
}

INSTANTIATE_TEST_SUITE_P(Paths, PpdevPortOpenTest,
                         ::testing::Values("missing", "", "file", "/dev/null"));

TEST(MakePrinterPort, NamesTheEmulatedPortPpdevOrNoPortAtAll) {
  EXPECT_EQ(MakePrinterPort(nullptr, "UTF-8"), nullptr);
  EXPECT_EQ(MakePrinterPort("", "UTF-8"), nullptr);
  EXPECT_EQ(MakePrinterPort("prn", "UTF-8"), nullptr);
  // Made without touching anything: the first access fails.
  for (const char* setting : {"ppdev:/nonexistent/parport0", "ppdev:", "lpt1", "/dev/parport0"}) {
    const auto port = MakePrinterPort(setting, "UTF-8");
    ASSERT_NE(port, nullptr) << setting;
    EXPECT_EQ(ErrorNumberOf([&] { port->Read(PrinterInterface::kStatusPort); }),
              error::kDeviceUnavailable)
        << setting;
  }
}

}  // namespace
}  // namespace keldo
