#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldo::test {

// Code 39's check character and full-ASCII set as their published definitions state them, so
// that tests hold keldo's tables and the decoders' readings against something written apart.

// The modulo-43 check character: 0-9 are 0-9, A-Z 10-35, then "-" 36, "." 37, blank 38, "$" 39,
// "/" 40, "+" 41, "%" 42; the sum of the values modulo 43. A character without a value adds
// nothing.
inline char Mod43ByDefinition(std::string_view characters) {
  constexpr std::string_view kValues = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  std::size_t sum = 0;
  for (const char c : characters) {
    if (kValues.find(c) != std::string_view::npos) sum += kValues.find(c);
  }
  return kValues[sum % 43];
}

// The byte that one full-ASCII character or pair stands for: "$" shifts A-Z to the controls
// 01-1A, "%" A-E to 1B-1F, F-J to ; < = > ?, K-O to [ \ ] ^ _, P-T to { | } ~ DEL, U to NUL, V to
// @, W to `; "/" A-O to ! to / and Z to ":"; "+" A-Z to lower case. Nothing for a pair the set
// does not define.
inline std::optional<int> FullAsciiByteOf(std::string_view symbols) {
  if (symbols.size() == 1) return static_cast<unsigned char>(symbols[0]);
  if (symbols.size() != 2 || symbols[1] < 'A' || symbols[1] > 'Z') return std::nullopt;
  const char letter = symbols[1];
  const int n = letter - 'A';
  switch (symbols[0]) {
    case '$': return 0x01 + n;
    case '+': return 'a' + n;
    case '/':
      if (letter <= 'O') return '!' + n;
      if (letter == 'Z') return ':';
      return std::nullopt;
    case '%':
      if (letter <= 'E') return 0x1B + n;
      if (letter <= 'J') return ';' + (letter - 'F');
      if (letter <= 'O') return '[' + (letter - 'K');
      if (letter <= 'T') return '{' + (letter - 'P');
      if (letter == 'U') return 0x00;
      if (letter == 'V') return '@';
      if (letter == 'W') return '`';
      return std::nullopt;
    default: return std::nullopt;
  }
}

// A whole full-ASCII reading as the bytes it stands for; nothing when a shift has no letter that
// the set defines after it.
inline std::optional<std::string> ReadFullAscii(std::string_view reading) {
  std::string bytes;
  for (std::size_t i = 0; i < reading.size(); ++i) {
    const bool shift = std::string_view("$%/+").find(reading[i]) != std::string_view::npos;
    const std::optional<int> byte = FullAsciiByteOf(reading.substr(i, shift ? 2 : 1));
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<char>(*byte));
    if (shift) ++i;
  }
  return bytes;
}

}  // namespace keldo::test
