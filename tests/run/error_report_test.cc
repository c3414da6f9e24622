#include "run/error_report.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"

namespace keldo {
namespace {

TEST(ErrorReportTest, TheFixedLayout) {
  const std::string report = Utf8FromSjis(ErrorReport(RunError(27, Module::kPlatform, 0x0520)));
  EXPECT_EQ(report, "\n用紙がありません(ERR=27)\nmodule=PLATFORM at address 0005:0520\n");
  for (Module module : {Module::kRun, Module::kSettings, Module::kBarcode, Module::kPrinter}) {
    const std::string text = Utf8FromSjis(ErrorReport(RunError(6, module, 0xABCD)));
    const std::size_t at = text.find("module=");
    ASSERT_NE(at, std::string::npos);
    // eight characters of module name, then the address in upper-case hexadecimal
    EXPECT_EQ(text.substr(at + 15, 12), " at address ") << text;
    EXPECT_EQ(text.substr(at + 27 + 4), ":ABCD\n") << text;
  }
}

}  // namespace
}  // namespace keldo
