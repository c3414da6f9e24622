// A cups: or ipp: destination on a system without libcups (no_libcups_shim.cc): keldo names the
// package to install, and every other destination runs as ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace keldo {
namespace {

// Runs keldo with the shim preloaded, so its dlopen of libcups.so.2 fails even where the library
// is installed. verify_asan_link_order=0 lets an AddressSanitizer build start although the shim is
// loaded ahead of its runtime.
test::ProcessResult KeldoWithoutLibcups(const test::TempDir& dir, const std::string& printer) {
  const std::vector<std::string> env = {std::string("LD_PRELOAD=") + KELDO_NO_LIBCUPS_SHIM,
                                        "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                                        "KELDO_PRN=" + printer,
                                        "KELDO_PORT=",
                                        "CUPS_SERVER=127.0.0.1:1",
                                        "LC_ALL=C.UTF-8"};
  return test::RunProcess(KELDO_BINARY, {"D1"}, env, dir.path());
}

TEST(MissingLibcupsTest, ACupsOrIppDestinationNamesThePackage) {
  // "cups:" names no queue, yet it must give the same report: the missing library is what keldo
  // tells of first.
  for (const std::string printer : {"cups:q", "cups:", "ipp://127.0.0.1:1/ipp/print"}) {
    test::TempDir dir;
    const test::ProcessResult result = KeldoWithoutLibcups(dir, printer);
    // The exit status is the number shown as ERR in the message.
    EXPECT_EQ(result.status, 68) << printer;
    EXPECT_EQ(result.err,
              "\nデバイスが準備されていません(ERR=68)\n"
              "module=PLATFORM at address 0005:0556\n"
              "keldo: " +
                  printer +
                  ": libcups.so.2 cannot be loaded: the package libcups2 is not installed\n")
        << printer;
  }
}

TEST(MissingLibcupsTest, OtherDestinationsNeedNoLibcups) {
  test::TempDir dir;
  const test::ProcessResult result = KeldoWithoutLibcups(dir, "");
  EXPECT_EQ(result.status, 0) << result.err;
  // Exit status 0 alone would let a complaint about the library pass unnoticed.
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace keldo
