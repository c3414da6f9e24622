#include "printer_app/content_type.h"

#include <gtest/gtest.h>

#include <string>

namespace keldo {
namespace {

TEST(ContentTypeTest, UntypedDocumentsAreTypedByTheirFirstBytes) {
  const std::string long_text(kTypedHead - 5, 'A');
  struct Case {
    std::string head;
    const char* format;
  } cases[] = {
      {"H2\r\n**********\r\n123\r\n", kKeldoDataFormat},
      // The separator across the end of the first 4096 bytes: text, read as a list.
      {long_text + "**********", kTextFormat},
      {"123\nABC\n", kTextFormat},
      {"\xE3\x81\x82\t\f\r\n", kTextFormat},  // UTF-8 text, tab, form feed
      {"\x1B@raw", nullptr},                  // printer commands
      {std::string("A\0B", 3), nullptr},
      {"\x7F", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const char* format = FormatOfContent(c.head);
    EXPECT_STREQ(format, c.format) << c.head.substr(0, 20);
  }
  // Within them, whatever follows in a longer header.
  EXPECT_STREQ(
      FormatOfContent(std::string(kTypedHead - 10, 'A') + "**********" + std::string(100, '\x01')),
      kKeldoDataFormat);
}

}  // namespace
}  // namespace keldo
