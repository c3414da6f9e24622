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

// Fills the table from the Code 39 data built into the program.
SymbolTable LoadSymbolTable();

// The pattern of a one-byte character, or an empty view when the alphabet lacks it.
std::string_view LookupPattern(const SymbolTable& table, char character);

}  // namespace keldo
