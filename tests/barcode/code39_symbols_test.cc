#include "barcode/code39_symbols.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "barcode/symbol_table.h"
#include "support/code39_reference.h"

namespace keldo {
namespace {

constexpr Code39Options kStandard{};
constexpr Code39Options kCheck{.mod43_check = true};
constexpr Code39Options kFullAscii{.full_ascii = true};
constexpr Code39Options kBoth{.mod43_check = true, .full_ascii = true};

std::string Carried(std::string_view datum, const Code39Options& options) {
  std::string symbols;
  AppendCarriedSymbols(datum, options, symbols);
  return symbols;
}

TEST(Code39SymbolsTest, TheFullAsciiSetStandsForEveryAsciiByte) {
  const std::string_view themselves = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-. ";
  for (int byte = 0; byte < 0x80; ++byte) {
    const std::string_view symbols = FullAsciiSymbols(static_cast<unsigned char>(byte));
    SCOPED_TRACE("byte " + std::to_string(byte) + ": \"" + std::string(symbols) + "\"");
    EXPECT_EQ(test::FullAsciiByteOf(symbols), byte);
    const bool itself = themselves.find(static_cast<char>(byte)) != std::string_view::npos;
    EXPECT_EQ(symbols.size(), itself ? 1u : 2u);
    for (const char symbol : symbols) EXPECT_GE(CheckValue(symbol), 0);  // never "*"
    EXPECT_EQ(Carried(std::string(1, static_cast<char>(byte)), kFullAscii), symbols);
  }
  for (int byte = 0x80; byte < 0x100; ++byte) {
    EXPECT_EQ(FullAsciiSymbols(static_cast<unsigned char>(byte)), "") << byte;
  }
  // The shifts of Code 39's own punctuation, lower case and the ends of the table.
  const std::pair<char, std::string_view> rows[] = {
      {'$', "/D"}, {'%', "/E"}, {'+', "/K"}, {'/', "/O"},  {'*', "/J"},    {'a', "+A"},
      {'z', "+Z"}, {'-', "-"},  {'.', "."},  {'\0', "%U"}, {'\x7F', "%T"}, {',', "/L"},
  };
  for (const auto& [byte, symbols] : rows) {
    EXPECT_EQ(FullAsciiSymbols(static_cast<unsigned char>(byte)), symbols) << int(byte);
  }
}

TEST(Code39SymbolsTest, TheCheckCharacterIsTheSumOfTheValuesModulo43) {
  struct Case {
    std::string_view datum;
    Code39Options options;
    char check;
  };
  const Case cases[] = {
      {"", kCheck, '0'},
      {"0", kCheck, '0'},
      {"A", kCheck, 'A'},
      {"%", kCheck, '%'},
      {"%%", kCheck, '+'},  // 84 - 43 = 41
      {"Z", kCheck, 'Z'},
      {"ZZ", kCheck, 'R'},
      {"12345", kCheck, 'F'},
      {"CODE39", kCheck, 'W'},
      {"ABC-. $/+%", kCheck, '5'},  // 306 = 7 * 43 + 5
      {"A*B", kCheck, 'L'},         // the start/stop character among the data has no value
      {"A\x83\x41"
       "B",
       kCheck, 'L'},  // nor a pair left out, whose trail byte is "A"
      {"A\x01"
       "B",
       kCheck, 'L'},          // nor a byte left out
      {"abc", kBoth, 'R'},    // +A+B+C: 3 * 41 + 33 = 156 = 3 * 43 + 27
      {"a", kBoth, '8'},      // +A: 51
      {"A\x01", kBoth, 'G'},  // A$A: 10 + 39 + 10 = 59
      {"\xB1", kBoth, '0'},   // half-width kana, left out
  };
  for (const Case& c : cases) {
    const std::string symbols = Carried(c.datum, c.options);
    ASSERT_FALSE(symbols.empty()) << c.datum;
    EXPECT_EQ(symbols.back(), c.check) << c.datum;
    EXPECT_EQ(test::Mod43ByDefinition(symbols.substr(0, symbols.size() - 1)), c.check) << c.datum;
  }
  // And over every printable ASCII datum of up to two characters, under both sets.
  for (const Code39Options& options : {kCheck, kBoth}) {
    for (int first = 0x20; first < 0x7F; ++first) {
      for (int second = 0x20; second < 0x7F; second += 7) {
        const std::string datum{static_cast<char>(first), static_cast<char>(second)};
        const std::string symbols = Carried(datum, options);
        EXPECT_EQ(symbols.back(), test::Mod43ByDefinition(symbols.substr(0, symbols.size() - 1)))
            << datum;
      }
    }
  }
}

TEST(Code39SymbolsTest, APairIsLeftOutWholeAndALeadByteWithoutATrailByteStandsAlone) {
  // '_' stands for kLeftOutByte in the expected symbols.
  struct Case {
    std::string_view datum;
    Code39Options options;
    std::string_view symbols;
  };
  const Case cases[] = {
      {"D\x83\x41"
       "1",
       kStandard, "D__1"},                      // "Dア1": the trail byte "A" is no letter
      {"\x83\x41\x83\x43", kStandard, "____"},  // two pairs in a row: "アイ"
      {"\x83\x41"
       "A",
       kStandard, "__A"},          // ASCII after a pair
      {"1\x83", kStandard, "1_"},  // a lead byte at the end
      {"\x83"
       "1",
       kStandard, "_1"},  // before a byte that is no trail byte
      {"\x81\x81"
       "A",
       kStandard, "__A"},                                 // a lead byte can be a trail byte
      {"\x9F\x40\xE0\x7E\xFC\xFC", kStandard, "______"},  // the ends of both ranges
      {"\x80"
       "A\xA0"
       "B\xFD"
       "C",
       kStandard, "_A_B_C"},  // no lead bytes: each byte on its own
      {"\xB1"
       "A",
       kStandard, "_A"},  // half-width kana is one byte
      {"\x83\x7F"
       "A",
       kFullAscii, "_%TA"},  // 7F is no trail byte: DEL in full ASCII
      {"\x83"
       "a"
       "a",
       kFullAscii, "__+A"},         // a trail byte of a pair is no lower case
      {"\x83\x41", kCheck, "__0"},  // the check character counts nothing left out
  };
  for (const Case& c : cases) {
    std::string symbols = Carried(c.datum, c.options);
    for (char& symbol : symbols) {
      if (symbol == kLeftOutByte) symbol = '_';
    }
    EXPECT_EQ(symbols, c.symbols) << c.datum;
  }
}

TEST(Code39SymbolsTest, TheCountIsTheSymbolsCarried) {
  const std::pair<std::string_view, Code39Options> data[] = {
      {"", kStandard},   {"", kCheck},          {"abc-12", kFullAscii},
      {"abc-12", kBoth}, {"A\x83\x41", kCheck}, {"\x01\x1F\x7F\x80", kFullAscii},
      {"ABC*1", kCheck}, {"a", kStandard},      {"\xB1\xB2", kBoth},
  };
  for (const auto& [datum, options] : data) {
    const std::string symbols = Carried(datum, options);
    std::size_t carried = 0;
    for (const char symbol : symbols) carried += symbol != kLeftOutByte;
    EXPECT_EQ(CountCarriedSymbols(datum, options), carried) << datum;
  }
  EXPECT_EQ(CountCarriedSymbols("abc-12", kFullAscii), 9u);  // +A+B+C-12
  EXPECT_EQ(CountCarriedSymbols("abc-12", kBoth), 10u);
  EXPECT_EQ(CountCarriedSymbols("\x83\x41", kCheck), 1u);
}

}  // namespace
}  // namespace keldo

namespace keldo {
namespace {

// The carrier's table-driven pass against the walk that defines the carried symbols: every byte
// and every pair of bytes (Shift-JIS pairs among them), and longer data, under each option set,
// appended after what a line holds already.
TEST(SymbolCarrierTest, CarriesWhatTheWalkCarries) {
  const Code39Options option_sets[] = {
      {}, {.mod43_check = true}, {.full_ascii = true}, {.mod43_check = true, .full_ascii = true}};
  std::vector<std::string> data = {"",
                                   "0123456789",
                                   "HELLO-WORLD. $/+%",
                                   "lower case",
                                   "*STAR*",
                                   "\x82\xA0\x82\xA2 kana",
                                   "\x81",
                                   "A\x81",
                                   std::string("NUL\0IN", 6),
                                   "\x7F\x80\xFF"};
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string datum(1, static_cast<char>(first));
      if (second >= 0) datum.push_back(static_cast<char>(second));
      data.push_back(datum);
    }
  }
  for (const Code39Options& options : option_sets) {
    const SymbolCarrier carrier(options);
    for (const std::string& datum : data) {
      PrintLine line("kept");
      const SymbolCarrier::Carried carried = carrier.Append(datum, line);
      const std::string expected = Carried(datum, options);
      const std::string what = "mod43 " + std::to_string(options.mod43_check) + " full ASCII " +
                               std::to_string(options.full_ascii) + " datum of " +
                               std::to_string(datum.size()) + " bytes from " +
                               std::to_string(datum.empty() ? -1 : datum[0] & 0xFF);
      ASSERT_EQ(std::string_view(line), "kept" + expected) << what;
      ASSERT_EQ(carried.symbols, CountCarriedSymbols(datum, options)) << what;
      ASSERT_EQ(carried.left_out, expected.find(kLeftOutByte) != std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace keldo
