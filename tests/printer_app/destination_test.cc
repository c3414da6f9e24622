/*
 * Pins which device URIs become a destination that keldo prints to: a socket URI passes through
 * unchanged, while a file URI gives only its device path.
 */
#include "printer_app/destination.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace keldo {
namespace {

TEST(DestinationTest, DeviceUrisNameKeldosDestinations) {
  struct Case {
    const char* uri;
    // Holds nullopt for a URI that must be refused, which is not the same as an empty string.
    std::optional<std::string> destination;
  } cases[] = {
      {"socket://192.0.2.7", "socket://192.0.2.7"},
      {"socket://printer.local:9101", "socket://printer.local:9101"},
      {"file:///dev/usb/lp0", "/dev/usb/lp0"},
      {"file:///dev/lp12", "/dev/lp12"},
      {"socket://", std::nullopt},
      {"file:///etc/passwd", std::nullopt},  // never a file beside the printer devices
      {"file:///dev/usb/lp0/../../sda", std::nullopt},
      {"file:///dev/lp", std::nullopt},
      {"usb://EPSON/LX-350", std::nullopt},
      {"ipp://printer/ipp/print", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DestinationOf(c.uri), c.destination) << c.uri;
}

}  // namespace
}  // namespace keldo
