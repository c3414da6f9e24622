#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/linux/printer/ipp_everywhere_printer.h"
#include "platform/linux/printer/private_cups_server.h"

namespace keldo::test {

// A test with an IPP Everywhere printer of its own, started by StartPrinter (again for another
// printer); skipped where the printer cannot run.
class IppEverywhereFixture : public ::testing::Test {
 protected:
  void StartPrinter(IppEverywherePrinter::Options options = {}) {
    printer_.emplace(std::move(options));
    if (!printer_->missing().empty()) GTEST_SKIP() << printer_->missing();
    ASSERT_TRUE(printer_->Start()) << printer_->failure();
  }
  // True when StartPrinter skipped the test or failed it: the test ends there.
  bool Stopped() const { return IsSkipped() || HasFatalFailure(); }

  std::optional<IppEverywherePrinter> printer_;
};

// A test with a CUPS scheduler of its own and a raw queue "keldo", an IPP printer too.
class CupsQueueFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.missing().empty()) GTEST_SKIP() << server_.missing();
    ASSERT_TRUE(server_.Start()) << server_.failure();
    ASSERT_TRUE(server_.AddRawQueue("keldo"));
  }
  // The scheduler's printer at the path, as an IPP address.
  std::string QueueUri(const std::string& path = "/printers/keldo") const {
    return "ipp://" + server_.Address() + path;
  }

  PrivateCupsServer server_;
};

}  // namespace keldo::test
