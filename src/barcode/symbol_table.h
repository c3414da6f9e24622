#pragma once

#include <array>
#include <string_view>

namespace keldo {

// A Code 39 element pattern: nine characters "0" (narrow) or "1" (wide), bar first.
using Pattern = std::string_view;

inline constexpr int kSymbolCount = 44;
inline constexpr int kStartStopIndex = 39;

// The run's table; its views point into data compiled into the program.
struct SymbolTable {
  std::array<Pattern, kSymbolCount> patterns;
  std::string_view alphabet;
};

// The characters of the symbol table that stand for an ASCII byte (0x00 to 0x7F) in Code 39's
// full-ASCII set: the byte itself for A-Z, 0-9, "-", "." and the blank, else a shift ("$", "%",
// "/" or "+") and a letter. Empty for a byte above 0x7F, which the set lacks.
std::string_view FullAsciiSymbols(unsigned char byte);

// The modulo-43 check: the value of a data character (0-9, A-Z, "-", ".", blank, "$", "/", "+",
// "%" are 0 to 42), or -1 for one that has none ("*" and every byte outside the alphabet); and
// the character of a value from 0 to 42.
int CheckValue(char character);
char CheckCharacter(int value);

// Fills the table from the Code 39 data built into the program.
SymbolTable LoadSymbolTable();

// The pattern of a one-byte character, or an empty view when the alphabet lacks it.
std::string_view LookupPattern(const SymbolTable& table, char character);

}  // namespace keldo
