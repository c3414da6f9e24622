#include "platform/safe_text.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

namespace keldo {
namespace {

TEST(SafeTextTest, ControlBytesAndInvalidTextAreEscapedAndLongTextIsCut) {
  struct Case {
    std::string in;
    std::size_t columns;
    std::string out;
  };
  const Case cases[] = {
      {"B,200", 80, "B,200"},
      {"a\x1B[31mb\r\n", 80, "a\\x1B[31mb\\x0D\\x0A"},
      {std::string("\0\x7F", 2), 80, "\\x00\\x7F"},
      {test::Sj("データ") + "\xB1", 80, test::Sj("データ") + "\xB1"},  // kanji and half-width kana
      {"\x82", 80, "\\x82"},                                           // a lead byte cut short
      {"\x82\x0A", 80, "\\x82\\x0A"},                                  // a lead byte before LF
      {"\x80\xA0\xFD", 80, "\\x80\\xA0\\xFD"},
      {std::string(80, 'x'), 80, std::string(80, 'x')},
      {std::string(81, 'x'), 80, std::string(77, 'x') + "..."},
      {"abcdef", 5, "ab..."},
      {"ab" + test::Sj("デ") + "xy", 5, "ab..."},  // a double-byte character is not split
      {"a\x01"
       "bcd",
       6, "a..."},  // nor an escape
  };
  for (const Case& c : cases) EXPECT_EQ(SafeText(c.in, c.columns), c.out) << c.in;
}

}  // namespace
}  // namespace keldo
