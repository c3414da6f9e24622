#include "barcode/symbol_table.h"

#include <cstddef>
#include <string>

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

// The full-ASCII set of Code 39: the symbols that stand for each ASCII byte, by byte value.
constexpr std::array<std::string_view, 128> kCode39FullAscii = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G",  // NUL SOH STX ETX EOT ENQ ACK BEL
    "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O",  // BS HT LF VT FF CR SO SI
    "$P", "$Q", "$R", "$S", "$T", "$U", "$V", "$W",  // DLE DC1 DC2 DC3 DC4 NAK SYN ETB
    "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E",  // CAN EM SUB ESC FS GS RS US
    " ",  "/A", "/B", "/C", "/D", "/E", "/F", "/G",  // blank ! " # $ % & '
    "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O",  // ( ) * + , - . /
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",   // 0-7
    "8",  "9",  "/Z", "%F", "%G", "%H", "%I", "%J",  // 8 9 : ; < = > ?
    "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",   // @ A-G
    "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",   // H-O
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",   // P-W
    "X",  "Y",  "Z",  "%K", "%L", "%M", "%N", "%O",  // X Y Z [ \ ] ^ _
    "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G",  // ` a-g
    "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",  // h-o
    "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W",  // p-w
    "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T",  // x y z { | } ~ DEL
};

// The data characters of Code 39 in the order of their check values, 0 to 42.
constexpr std::string_view kCode39CheckOrder = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Every byte of the full-ASCII set is one data character standing for itself or a shift and a
// letter; the check order holds each data character once.
constexpr bool FullAsciiMatches() {
  for (std::size_t byte = 0; byte < kCode39FullAscii.size(); ++byte) {
    const std::string_view symbols = kCode39FullAscii[byte];
    if (symbols.size() == 1) {
      if (symbols[0] != static_cast<char>(byte) || symbols[0] == '*') return false;
      if (kCode39CheckOrder.find(symbols[0]) == std::string_view::npos) return false;
    } else if (symbols.size() == 2) {
      if (std::string_view("$%/+").find(symbols[0]) == std::string_view::npos) return false;
      if (symbols[1] < 'A' || symbols[1] > 'Z') return false;
    } else {
      return false;
    }
  }
  if (kCode39CheckOrder.size() != 43) return false;
  for (const char c : kCode39CheckOrder) {
    if (c == '*' || kCode39Alphabet.find(c) == std::string_view::npos) return false;
  }
  return true;
}
static_assert(FullAsciiMatches(), "the full-ASCII set names characters Code 39 lacks");

}  // namespace

std::string_view FullAsciiSymbols(unsigned char byte) {
  return byte < kCode39FullAscii.size() ? kCode39FullAscii[byte] : std::string_view();
}

int CheckValue(char character) {
  const std::size_t value = kCode39CheckOrder.find(character);
  return value == std::string_view::npos ? -1 : static_cast<int>(value);
}

char CheckCharacter(int value) { return kCode39CheckOrder[static_cast<std::size_t>(value)]; }

SymbolTable LoadSymbolTable() { return {kCode39Patterns, kCode39Alphabet}; }

std::string_view LookupPattern(const SymbolTable& table, char character) {
  const std::size_t position = table.alphabet.find(character);
  if (position == std::string_view::npos) return {};
  return table.patterns[position];
}

}  // namespace keldo
