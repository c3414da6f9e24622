#include "settings/usage_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace keldo {
namespace {

// In CP932 a character's bytes are its columns: a double-byte character is full width, a
// half-width kana one byte.
TEST(UsageTextTest, TheLinuxSummaryFitsEightyColumns) {
  const std::string summary = Sjis(LinuxSummary());
  ASSERT_FALSE(summary.empty());
  EXPECT_EQ(summary.back(), '\n');
  EXPECT_EQ(Utf8FromSjis(summary), LinuxSummary());  // every character has its CP932 form
  std::string_view rest = summary;
  for (int line = 1; !rest.empty(); ++line) {
    const std::size_t end = rest.find('\n');
    const std::string_view text = rest.substr(0, end);
    EXPECT_LE(text.size(), 80u) << "line " << line << ": " << Utf8FromSjis(text);
    EXPECT_EQ(text.find('\t'), std::string_view::npos) << "line " << line;
    rest.remove_prefix(end + 1);
  }
}

TEST(UsageTextTest, TheLinuxSummaryNamesEveryOption) {
  for (const std::string_view option : {"--help", "--version", "--quiet"}) {
    EXPECT_NE(LinuxSummary().find(option), std::string_view::npos) << option;
  }
}

}  // namespace
}  // namespace keldo
