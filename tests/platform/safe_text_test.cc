#include "platform/safe_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <cstdint>

#include "platform/text_encoding.h"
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
       6, "a..."},                  // nor an escape
      {"a\\xC3\\xA9b", 7, "a..."},  // nor one that a converter made
  };
  for (const Case& c : cases) EXPECT_EQ(SafeText(c.in, c.columns), c.out) << c.in;
}

TEST(SafeTextTest, OnlyAssignedCharactersStayText) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x88\x9F", "\x88\x9F"},          // the first kanji
      {"\x87\x40", "\x87\x40"},          // an NEC special character
      {"\xFC\x4B", "\xFC\x4B"},          // the last IBM extension
      {"\xFC\x4C", "\\xFC\\x4C"},        // past it
      {"\xFC\x84\\x", "\\xFC\\x84\\x"},  // an unassigned pair keeps its trail byte
      {"\x85\x40", "\\x85\\x40"},        // an empty row
      {"\xF0\x40", "\\xF0\\x40"},        // the user-defined area
      {"\x82\x41", "\\x82\\x41"},        // not "A": the trail byte is no letter
      {"\xEB\x9B"
       "2J",
       "\\xEB\\x9B"
       "2J"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SafeText(in), out) << in;
}

// What a console shows, as code points: nullopt when it is not valid text of its encoding.
std::optional<std::u32string> CodePoints(const std::string& text, const char* encoding) {
  const iconv_t descriptor = iconv_open("UTF-32LE", encoding);
  std::u32string out(text.size() + 1, U'\0');
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* out_ptr = reinterpret_cast<char*>(out.data());
  std::size_t out_left = out.size() * sizeof(char32_t);
  const std::size_t result = iconv(descriptor, &in, &in_left, &out_ptr, &out_left);
  iconv_close(descriptor);
  if (result == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - out_left / sizeof(char32_t));
  return out;
}

// The bytes behind what a console shows: each \xNN is its byte, the text converted back.
std::string Unescaped(const std::u32string& shown) {
  std::string text;  // UTF-32 text not yet converted back
  std::string out;
  EncodingConverter to_sjis("CP932", "UTF-32LE");
  const auto flush = [&] {
    out += to_sjis.Convert(text);
    text.clear();
  };
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto hex = [&](std::size_t at) {
      return at < shown.size() && shown[at] < 0x80 &&
             std::isxdigit(static_cast<int>(shown[at])) != 0;
    };
    if (shown[i] == U'\\' && i + 3 < shown.size() && shown[i + 1] == U'x' && hex(i + 2) &&
        hex(i + 3)) {
      flush();
      const std::string digits{static_cast<char>(shown[i + 2]), static_cast<char>(shown[i + 3])};
      out += static_cast<char>(std::stoi(digits, nullptr, 16));
      i += 3;
      continue;
    }
    text.append(reinterpret_cast<const char*>(&shown[i]), sizeof(char32_t));
  }
  flush();
  return out;
}

// Every byte from 0x00 to 0xFF as the first and as the second byte of a pair, an escape byte
// after it: on each console the text shown is valid text without a control, and every byte is a
// character shown or its own escape, in order, the escape byte after the pair too.
TEST(SafeTextTest, EveryByteReachesEachConsoleAsTextOrAnEscape) {
  for (const char* encoding : {"UTF-8", "CP932", "EUC-JP"}) {
    EncodingConverter to_console(encoding, "CP932", Unconvertible::kEscape);
    int failures = 0;
    for (int first = 0; first <= 0xFF && failures < 5; ++first) {
      for (int second = 0; second <= 0xFF && failures < 5; ++second) {
        const std::string in{static_cast<char>(first), static_cast<char>(second), '\x1B'};
        const std::string shown = to_console.Convert(SafeText(in));
        const std::optional<std::u32string> points = CodePoints(shown, encoding);
        bool ok = points.has_value();
        for (const char32_t point : points.value_or(U"")) {
          if (point < 0x20 || (point >= 0x7F && point < 0xA0)) ok = false;
        }
        // A character with two codes (an NEC special character and its JIS X 0208 twin) comes
        // back as either: the same character.
        const auto same = [&](const std::string& back) {
          return back == in || (CodePoints(in, "CP932").has_value() &&
                                CodePoints(in, "CP932") == CodePoints(back, "CP932"));
        };
        ok = ok && shown.ends_with("\\x1B") && same(Unescaped(*points));
        if (!ok) {
          ++failures;
          ADD_FAILURE() << encoding << ": " << std::hex << first << " " << second << " shown as "
                        << shown;
        }
      }
    }
  }
}

}  // namespace
}  // namespace keldo
