#include "printer/control_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "printer/field_width.h"

namespace keldo {
namespace {

TEST(ControlBytesTest, TheC0BytesAndDelAreControlBytes) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool control = byte < 0x20 || byte == 0x7F;
    EXPECT_EQ(IsControlByte(static_cast<unsigned char>(byte)), control) << byte;
    EXPECT_EQ(HoldsControlBytes(std::string(1, static_cast<char>(byte))), control) << byte;
  }
}

// The check looks at words of eight and four bytes: a control byte is found at every position of
// every length, and bytes next to the limits (20, 7E, 80, FF) are none.
TEST(ControlBytesTest, AControlByteIsFoundWhereverItStands) {
  for (std::size_t length = 0; length <= 25; ++length) {
    const std::string text(length, ' ');
    EXPECT_FALSE(HoldsControlBytes(text)) << length;
    EXPECT_FALSE(HoldsControlBytes(std::string(length, '\x7E'))) << length;
    EXPECT_FALSE(HoldsControlBytes(std::string(length, '\x80'))) << length;
    EXPECT_FALSE(HoldsControlBytes(std::string(length, '\xFF'))) << length;
    for (std::size_t at = 0; at < length; ++at) {
      for (const char control : {'\0', '\x0C', '\x1B', '\x1F', '\x7F'}) {
        std::string with = text;
        with[at] = control;
        EXPECT_TRUE(HoldsControlBytes(with)) << length << " " << at << " " << int{control};
      }
    }
  }
}

// No trail byte of a Shift-JIS pair is a control byte: double-byte text holds none.
TEST(ControlBytesTest, ShiftJisPairsHoldNone) {
  EXPECT_FALSE(HoldsControlBytes("\x81\x40\x83\x41\x88\x9F\xEA\xA4\xFC\xFC"));
  EXPECT_TRUE(HoldsControlBytes("\x83\x1B"));  // a lead byte before ESC stands alone
}

TEST(ControlBytesTest, EachIsNamedOnceInTheOrderOfTheBytes) {
  EXPECT_EQ(ControlBytesOf("A\x0C"
                           "B\x1B@\x0C\x7F"),
            "\x0C\x1B\x7F");
  EXPECT_EQ(ControlBytesOf(std::string("\0\0A", 3)), std::string(1, '\0'));
  EXPECT_EQ(ControlBytesOf("ABC"), "");
}

// The text field keeps its width; only the datum's control bytes become blanks, not the bytes
// already in the line before it.
TEST(ControlBytesTest, TheTextFieldShowsThemAsBlanks) {
  struct Case {
    int fieldColumns;
    std::string datum;
    std::string expected;
    bool blanked;
  };
  const Case cases[] = {
      {7,
       "A\x0C"
       "B",
       "    A B", true},
      {7, "\x1B@", std::string(5, ' ') + " @", true},
      {3, "\x1C\x1C\x1C\x1C", "    ", true},  // longer than its field: uncut
      {5, std::string("A\0B", 3), "  A B", true},
      {5, "\x83\x41\x7F", "  \x83\x41 ", true},
      {5, "\xB1\xFF", "   \xB1\xFF", false},
      {5, "A B", "  A B", false},
  };
  for (const Case& c : cases) {
    PrintLine textLine("\x0C");
    EXPECT_EQ(AppendTextField(static_cast<std::int16_t>(c.fieldColumns), c.datum, textLine),
              c.blanked)
        << c.datum;
    EXPECT_EQ(textLine, "\x0C" + c.expected) << c.datum;
  }
}

}  // namespace
}  // namespace keldo
