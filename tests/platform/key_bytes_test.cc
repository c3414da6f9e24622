#include "platform/key_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace keldo {
namespace {

struct LengthCase {
  std::string encoding;
  unsigned char lead;
  std::size_t length;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.encoding << " " << int{c.lead}; }

class KeyLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(KeyLengthTest, ReadsOneCharacterWhole) {
  EXPECT_EQ(KeyLength(GetParam().encoding, GetParam().lead), GetParam().length)
      << GetParam().encoding << " " << int{GetParam().lead};
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, KeyLengthTest,
    ::testing::Values(LengthCase{"UTF-8", 'y', 1}, LengthCase{"utf8", 0xEF, 3},  // ﾝ is EF BE 9D
                      LengthCase{"UTF-8", 0xC3, 2}, LengthCase{"UTF-8", 0xF0, 4},
                      LengthCase{"UTF-8", 0x80, 1}, LengthCase{"EUC-JP", 0x8E, 2},  // kana
                      LengthCase{"eucJP", 0xA4, 2}, LengthCase{"EUC-JP", 0x8F, 3},
                      LengthCase{"EUC-JP", 'n', 1}, LengthCase{"CP932", 0xDD, 1},
                      LengthCase{"SHIFT_JIS", 0x82, 2}, LengthCase{"Windows-31J", 0xE0, 2}));

TEST(EscapeKeyLengthTest, TakesAWholeCursorOrFunctionKey) {
  const struct {
    std::string bytes;
    std::size_t length;
  } cases[] = {{"\x1B", 1},  {"\x1B[A", 3},   {"\x1B[15~x", 5}, {"\x1BOP", 3},
               {"\x1By", 1}, {"\x1B[1;5", 5}, {"\x1BO", 2}};
  for (const auto& c : cases) EXPECT_EQ(EscapeKeyLength(c.bytes), c.length) << c.bytes.substr(1);
}

TEST(FirstSjisCharacterTest, TakesADoubleByteCharacterWhole) {
  EXPECT_EQ(FirstSjisCharacter("yes"), "y");
  EXPECT_EQ(FirstSjisCharacter("\xDD\xDD"), "\xDD");
  EXPECT_EQ(FirstSjisCharacter("\x82\x60z"), "\x82\x60");
  EXPECT_EQ(FirstSjisCharacter(""), "");
}

}  // namespace
}  // namespace keldo
