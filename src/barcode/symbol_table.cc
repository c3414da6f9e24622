#include "barcode/symbol_table.h"

namespace keldo {
namespace {

// The Code 39 symbology: its 43 data characters and the start/stop character "*", and the
// pattern of each, in the same order ("1" for each of the three wide elements, bar first).
constexpr std::string_view kCode39Alphabet = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
constexpr std::array<Pattern, kSymbolCount> kCode39Patterns = {
    "100100001", "001100001", "101100000", "000110001", "100110000",  // 1-5
    "001110000", "000100101", "100100100", "001100100", "000110100",  // 6-9, 0
    "100001001", "001001001", "101001000", "000011001", "100011000",  // A-E
    "001011000", "000001101", "100001100", "001001100", "000011100",  // F-J
    "100000011", "001000011", "101000010", "000010011", "100010010",  // K-O
    "001010010", "000000111", "100000110", "001000110", "000010110",  // P-T
    "110000001", "011000001", "111000000", "010010001", "110010000",  // U-Y
    "011010000", "010000101", "110000100", "011000100", "010010100",  // Z, "-", ".", blank, "*"
    "010101000", "010100010", "010001010", "000101010",               // "$", "/", "+", "%"
};

// The alphabet and the patterns belong together: one pattern per distinct character, "*" at the
// start/stop index, and every pattern nine elements of which three are wide.
constexpr bool TablesMatch() {
  if (kCode39Alphabet.size() != kCode39Patterns.size()) return false;
  if (kCode39Alphabet[kStartStopIndex] != '*') return false;
  for (std::size_t i = 0; i < kCode39Patterns.size(); ++i) {
    const Pattern pattern = kCode39Patterns[i];
    if (pattern.size() != 9) return false;
    int wide = 0;
    for (const char element : pattern) {
      if (element != '0' && element != '1') return false;
      wide += element == '1';
    }
    if (wide != 3) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kCode39Patterns[j] == pattern || kCode39Alphabet[j] == kCode39Alphabet[i]) return false;
    }
  }
  return true;
}
static_assert(TablesMatch(), "the Code 39 alphabet and patterns do not belong together");

}  // namespace

SymbolTable LoadSymbolTable() { return {kCode39Patterns, kCode39Alphabet}; }

std::string_view LookupPattern(const SymbolTable& table, char character) {
  const std::size_t position = table.alphabet.find(character);
  if (position == std::string_view::npos) return {};
  return table.patterns[position];
}

}  // namespace keldo
