#include "run/left_out_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keldo {
namespace {

TEST(LeftOutBytesTest, APairIsOneCharacterAndEachCharacterIsNamedOnce) {
  struct Case {
    std::string_view data;
    bool full_ascii;
    std::vector<std::string_view> left_out;
  };
  const Case cases[] = {
      {"ABC-12", false, {}},
      {"abc", false, {"a", "b", "c"}},
      {"abc", true, {}},
      {"D\x83\x41"
       "1",
       false,
       {"\x83\x41"}},  // the trail byte "A" is part of ア, not a letter carried
      {"\x83\x41\x83\x41\x83\x43", false, {"\x83\x41", "\x83\x43"}},
      {"\x83\x41"
       "A",
       false,
       {"\x83\x41"}},
      {"1\x83", false, {"\x83"}},  // a lead byte at the end stands alone
      {"\x83"
       "1\x83",
       false,
       {"\x83"}},  // and before a byte that is no trail byte
      {"\x81\x81\x81", false, {"\x81\x81", "\x81"}},
      {"\xB1\xB1z", true, {"\xB1"}},
      {"\x83"
       "a",
       true,
       {"\x83"
        "a"}},  // a pair whose trail byte full ASCII would carry
      {"\x01\x7F", false, {"\x01", "\x7F"}},
      {"\x01\x7F", true, {}},
  };
  const SymbolTable symbols = LoadSymbolTable();
  for (const Case& c : cases) {
    const LeftOutBytes left_out(symbols, {.full_ascii = c.full_ascii});
    EXPECT_EQ(left_out.Of(c.data), c.left_out) << c.data;
    EXPECT_EQ(left_out.LeavesOut(c.data), !c.left_out.empty()) << c.data;
  }
}

// ASCII left out is what full ASCII would carry: the warning says so when it is all that is left
// out.
TEST(LeftOutBytesTest, TheWarningNamesFullAsciiWhenItCarriesEveryByteLeftOut) {
  struct Case {
    std::string_view data;
    bool full_ascii;
    std::string warning;
  };
  const Case cases[] = {
      {"Abc-1", false,
       "\"Abc-1\": not in Code 39, left out of the bars: b c (KELDO_CODE39=full-ascii carries "
       "them)"},
      {"A\x0C", false,
       "\"A\\x0C\": not in Code 39, left out of the bars: \\x0C (KELDO_CODE39=full-ascii carries "
       "them)"},
      {"\xB1z", false, "\"\xB1z\": not in Code 39, left out of the bars: \xB1 z"},
      {"\xB1z", true, "\"\xB1z\": not in Code 39, left out of the bars: \xB1"},
  };
  const SymbolTable symbols = LoadSymbolTable();
  for (const Case& c : cases) {
    const LeftOutBytes left_out(symbols, {.full_ascii = c.full_ascii});
    EXPECT_EQ(JoinedWarning(left_out.WarningAbout(c.data, {})), c.warning) << c.data;
  }
}

TEST(LeftOutBytesTest, Utf8BeyondAsciiIsValidUtf8WithACharacterPastAscii) {
  struct Case {
    std::string_view bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"", false},
      {"abc", false},               // ASCII alone
      {"\xC3\xA9", true},           // é
      {"A\xE3\x82\xA2z", true},     // ア among ASCII
      {"\xF0\x9F\x98\x80", true},   // an emoji
      {"\xEF\xBF\xBF", true},       // U+FFFF
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\x83\x41", false},          // CP932 ア
      {"\xB1", false},              // CP932 half-width kana
      {"\xC3", false},              // cut short
      {"\xE3\x82", false},          // cut short
      {"\xC0\x80", false},          // overlong
      {"\xE0\x9F\xBF", false},      // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xF5\x80\x80\x80", false},  // no such lead byte
      {"\xC3\xA9\x83", false},      // one bad byte spoils it
      {"\xE3\x82\x41", false},      // a continuation byte missing
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8BeyondAscii(c.bytes), c.utf8) << c.bytes;
}

}  // namespace
}  // namespace keldo
