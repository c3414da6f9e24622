#include "platform/shift_jis.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace keldo {
namespace {

TEST(ShiftJisTest, ACharacterIsALeadByteWithTheByteAfterItOrOneByte) {
  struct Case {
    std::string_view bytes;
    std::size_t at;
    std::size_t length;
  };
  const Case cases[] = {
      {"A", 0, 1},
      {"\x82\xA0", 0, 2},   // a pair
      {"\x82\xA0", 1, 1},   // its trail byte read on its own
      {"\x82", 0, 1},       // a lead byte at the end
      {"\x82\x0A", 0, 2},   // a lead byte takes the byte after it, trail byte or not
      {"\xE0\x40", 0, 2},   // the second range of lead bytes
      {"\xA1\x40", 0, 1},   // half-width katakana
      {"\x80\x40", 0, 1},   // no lead byte
      {"A\xFC\xFC", 1, 2},  // the last lead byte
      {std::string_view("\x00\x81\x40", 3), 1, 2},  // a NUL before it is a byte of its own
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SjisCharacterLength(c.bytes, c.at), c.length)
        << "at " << c.at << " of " << c.bytes.size() << " bytes";
  }
}

TEST(ShiftJisTest, TheFullWidthBlankIsItsOnePair) {
  EXPECT_EQ(kFullWidthBlank, "\x81\x40");
  EXPECT_TRUE(IsFullWidthBlankAt("\x81\x40", 0));
  EXPECT_TRUE(IsFullWidthBlankAt("A\x81\x40", 1));
  EXPECT_FALSE(IsFullWidthBlankAt("A\x81\x40", 0));
  EXPECT_FALSE(IsFullWidthBlankAt("\x81", 0));      // cut short
  EXPECT_FALSE(IsFullWidthBlankAt("\x82\x40", 0));  // another character ending in 0x40
  EXPECT_FALSE(IsFullWidthBlankAt("\x81\x41", 0));
}

TEST(ShiftJisTest, FullWidthCharactersReadAsTheirHalfWidthCounterparts) {
  struct Case {
    unsigned char lead, trail;
    char counterpart;
  };
  constexpr Case kCases[] = {
      {0x81, 0x40, ' '}, {0x82, 0x4F, '0'}, {0x82, 0x58, '9'}, {0x82, 0x60, 'A'},
      {0x82, 0x79, 'Z'}, {0x82, 0x81, 'a'}, {0x82, 0x9A, 'z'}, {0x81, 0x44, '.'},
      {0x81, 0x7B, '+'}, {0x81, 0x7C, '-'}, {0x81, 0x95, '&'}, {0x82, 0x4E, 0},  // just before "０"
      {0x82, 0x59, 0},                                                           // just after "９"
      {0x81, 0x41, 0},                                                           // "、"
      {0x88, 0x9F, 0},                                                           // a kanji
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(HalfWidthCounterpart(c.lead, c.trail), c.counterpart) << int(c.lead) << int(c.trail);
  }
  EXPECT_TRUE(StartsWithFullWidthDigit("\x82\x4F"));
  EXPECT_TRUE(
      StartsWithFullWidthDigit("\x82\x58"
                               "1"));
  EXPECT_FALSE(StartsWithFullWidthDigit("\x82"));      // cut short
  EXPECT_FALSE(StartsWithFullWidthDigit("\x82\x60"));  // "Ａ"
  EXPECT_FALSE(StartsWithFullWidthDigit("12"));
}

}  // namespace
}  // namespace keldo
