#include "platform/run_error.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// The detail lines name the limit that the checks hold strings to.
TEST(StringLimitTest, TheDetailLinesNameTheLimitInMiB) {
  EXPECT_EQ(kStringLimit, std::size_t{16} * 1024 * 1024);
  EXPECT_EQ(StringLimitText(), "16 MiB");
  EXPECT_EQ(LongerThanTheLimit("bar line"), "bar line: longer than 16 MiB");
  EXPECT_EQ(LongerThanTheLimit("typed line"), "typed line: longer than 16 MiB");
}

}  // namespace
}  // namespace keldo
