// What a barcode's symbols stand for with the check character and the full-ASCII pairs: what
// keldo-preview reads from zbar's symbols itself.
#include "preview/code39_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace keldo::preview {
namespace {

TEST(Code39TextTest, TheCheckCharacterIsTheSumOfTheValuesModulo43) {
  struct Case {
    const char* symbols;
    char check;
  };
  const Case cases[] = {
      {"", '0'},   {"0", '0'},   {"9", '9'},
      {"A", 'A'},  {"ABC", 'X'}, {"CODE39", 'W'},   // 12 + 24 + 13 + 14 + 3 + 9 = 75, 32 past 43
      {"%", '%'},  {"%%", '+'},  {"-. $/+%", 'F'},  // 36 + ... + 42 = 273 = 6 * 43 + 15
      {"Z-", 'S'},                                  // 35 + 36 = 71, 28 past 43
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbols);
    EXPECT_EQ(Mod43Check(c.symbols), c.check);
  }
}

TEST(Code39TextTest, FullAsciiPairsStandForTheirBytes) {
  struct Case {
    std::string text;
    const char* symbols;
  };
  const Case cases[] = {
      {"abc-12", "+A+B+C-12"},
      {"$%+/*", "/D/E/K/O/J"},
      {std::string("\0\x01\x1A\x1B\x1F", 5), "%U$A$Z%A%E"},
      {"!\"#&'(),:", "/A/B/C/F/G/H/I/L/Z"},
      {";<=>?@[\\]^_`", "%F%G%H%I%J%V%K%L%M%N%O%W"},
      {"{|}~\x7F", "%P%Q%R%S%T"},
      {"A Z.", "A Z."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbols);
    EXPECT_EQ(EncodeFullAscii(c.text), c.symbols);
    EXPECT_EQ(FullAsciiText(c.symbols), c.text);
  }
  // Every byte both ways, each of the other than A-Z, 0-9, '-', '.' and the blank as a pair.
  for (int byte = 0; byte < 0x80; ++byte) {
    SCOPED_TRACE(byte);
    const std::string text(1, static_cast<char>(byte));
    const std::string symbols = EncodeFullAscii(text);
    EXPECT_EQ(symbols.size(),
              std::isupper(byte) || std::isdigit(byte) || byte == '-' || byte == '.' || byte == ' '
                  ? 1u
                  : 2u);
    EXPECT_EQ(FullAsciiText(symbols), text);
  }
  EXPECT_EQ(EncodeFullAscii("\x80\xFF"), "");
  // %X to %Z stand for DEL as %T does; a shift before no letter of its own stands for nothing.
  EXPECT_EQ(FullAsciiText("%X%Y%Z"), "\x7F\x7F\x7F");
  for (const char* bad : {"+", "A$", "+1", "%-", "/M", "/N", "/P", "/Y", "$ "}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(FullAsciiText(bad), std::nullopt);
  }
}

TEST(Code39TextTest, SymbolsAreReadByTheOptions) {
  struct Case {
    const char* symbols;
    Code39Reading options;
    std::optional<std::string> text;
    std::string fault;
    int count;  // the symbols that print the text by the options
  };
  const Case cases[] = {
      {"+A1", {}, "+A1", "", 3},
      {"+A1", {false, true}, "a1", "", 3},
      {"ABCX", {true, false}, "ABC", "", 4},
      {"ABCY", {true, false}, std::nullopt, "a wrong check character (Y, not X)", 0},
      {"X", {true, false}, std::nullopt, "a wrong check character (X, not 0)", 0},
      {"", {true, false}, std::nullopt, "no check character", 0},
      // The check character is summed over the symbols as printed, pairs and all.
      {"+A+BH", {true, true}, "ab", "", 5},
      {"+A+BX", {true, true}, std::nullopt, "a wrong check character (X, not H)", 0},
      {"+1", {false, true}, std::nullopt, "a pair outside the full-ASCII table", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbols);
    const Code39Text read = InterpretSymbols(c.symbols, c.options);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.fault, c.fault);
    if (read.text) {
      EXPECT_EQ(SymbolCount(*read.text, c.options), c.count);
    }
  }
}

}  // namespace
}  // namespace keldo::preview
