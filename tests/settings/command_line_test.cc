#include "settings/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bytes.h"

namespace keldo {
namespace {

TEST(CommandTailTest, PreparesTheTail) {
  struct Case {
    std::string raw;
    std::string expected;
  };
  const Case cases[] = {
      {"D123 H2", "D123 H2"},
      {"   dabc", "DABC"},               // leading blanks skipped, letters upper-cased
      {"\tdabc", "\tDABC"},              // a tab is not skipped
      {"fdata.txt  ", "FDATA.TXT  "},    // trailing blanks remain
      {"d12\rh3", "D12"},                // cut at a carriage return
      {std::string("d1\0h2", 5), "D1"},  // and at a NUL
      {"", ""},
      {"    ", ""},
      // the second byte of a double-byte character is never changed, half-width kana neither
      {"d\x82"
       "a"
       "b",
       "D\x82"
       "aB"},
      {"d\xE0"
       "z"
       "z",
       "D\xE0"
       "zZ"},
      {"d\xB1"
       "a",
       "D\xB1"
       "A"},
      {"d" + test::Sj("ａ") + "q", "D" + test::Sj("ａ") + "Q"},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandTail(c.raw), c.expected) << c.raw;
}

TEST(SplitCommandLineTest, CutsAtBlanksIntoAtMostTenSlots) {
  struct Case {
    std::string tail;
    std::vector<std::string> slots;
  };
  const Case cases[] = {
      {"D123 H2", {"D123", "H2"}},
      {"D1   H2   ", {"D1", "H2"}},     // runs of blanks and trailing blanks give no token
      {"D1\tH2 K3", {"D1\tH2", "K3"}},  // only the blank separates
      {"A B C D E F G H I J K L", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}},
      {"1 2 3 4 5 6 7 8 9 10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    ParameterList parameters;
    SplitCommandLine(c.tail, parameters);
    for (int slot = 0; slot < kParameterSlots; ++slot) {
      const std::string expected = slot < static_cast<int>(c.slots.size()) ? c.slots[slot] : "";
      EXPECT_EQ(parameters[slot], expected) << "tail \"" << c.tail << "\" slot " << slot;
    }
  }
}

TEST(SplitCommandLineTest, SlotsWithoutATokenKeepTheirContents) {
  ParameterList parameters;
  parameters[3] = "H4";
  SplitCommandLine("D1 D2", parameters);
  EXPECT_EQ(parameters[0], "D1");
  EXPECT_EQ(parameters[1], "D2");
  EXPECT_EQ(parameters[3], "H4");
}

}  // namespace
}  // namespace keldo
