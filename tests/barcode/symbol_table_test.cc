/*
 * Checks the loaded Code 39 table for the shape and uniqueness of its patterns, then for the
 * pattern each character looks up.
 */
#include "barcode/symbol_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace keldo {
namespace {

TEST(SymbolTableTest, LoadsFortyFourPatternsAndTheAlphabet) {
  const SymbolTable table = LoadSymbolTable();
  EXPECT_EQ(table.alphabet, "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%");
  EXPECT_EQ(table.alphabet.find(' '), 38u);  // position 39 counted from 1
  std::set<std::string_view> distinct;
  for (const Pattern& pattern : table.patterns) {
    ASSERT_EQ(pattern.size(), 9u) << pattern;
    // A 1 is a wide element; these three and the wide gap make a symbol's 4 wide and 6 narrow
    // widths.
    EXPECT_EQ(std::count(pattern.begin(), pattern.end(), '1'), 3) << pattern;
    EXPECT_EQ(pattern.find_first_not_of("01"), std::string::npos) << pattern;
    distinct.insert(pattern);
  }
  EXPECT_EQ(distinct.size(), 44u);
  EXPECT_EQ(distinct.count("END"), 0u);
}

TEST(SymbolTableTest, LooksUpPatterns) {
  const SymbolTable table = LoadSymbolTable();
  struct Case {
    char character;
    std::string pattern;
  };
  // The last row is outside the alphabet: its empty pattern leaves only the gap in the bars.
  const Case cases[] = {
      {'1', "100100001"}, {'0', "000110100"}, {'A', "100001001"}, {' ', "011000100"},
      {'*', "010010100"}, {'%', "000101010"}, {'Z', "011010000"}, {'-', "010000101"},
      {'a', ""},          {'\0', ""},         {'\x82', ""},       {'\x1A', ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookupPattern(table, c.character), c.pattern) << int(c.character);
  }
  // Must equal the pattern of '*' above, as a star in the data prints the start/stop bars.
  EXPECT_EQ(table.patterns[kStartStopIndex], "010010100");
}

}  // namespace
}  // namespace keldo
