#pragma once

#include <string>
#include <string_view>

namespace keldo::test {

// Named parts of expected printer streams.
inline const std::string kCrLf = "\r\n";
inline const std::string kSetupPcpr = "\x1B\x63\x31\x1B\x45\x1C\x43\x1B\x42";
inline const std::string kSetupEscp = std::string("\x1B\x40\x1C\x53\x03\x03\x1B\x30\x1B\x4D");

// The Code 39 patterns of the characters the tests print: bar first, "1" wide.
inline std::string_view PatternOf(char c) {
  switch (c) {
    case '*': return "010010100";
    case '0': return "000110100";
    case '1': return "100100001";
    case '2': return "001100001";
    case '3': return "101100000";
    case '4': return "000110001";
    case '5': return "100110000";
    case '6': return "001110000";
    case '7': return "000100101";
    case '8': return "100100100";
    case '9': return "001100100";
    case 'A': return "100001001";
    case 'B': return "001001001";
    case 'C': return "101001000";
    default: return "";
  }
}

// One bar or space of `dots` columns: PC-PR ESC U/V with four digits and one data column, ESC/P
// ESC * 39 with three bytes a column.
inline std::string Element(bool bar, int dots, bool escp) {
  if (escp) {
    return std::string("\x1B*\x27") + static_cast<char>(dots) + '\0' +
           std::string(static_cast<std::size_t>(dots) * 3, bar ? '\xFF' : '\0');
  }
  std::string command = std::string("\x1B") + (bar ? 'U' : 'V');
  command += std::to_string(10000 + dots).substr(1);
  return command + (bar ? std::string(3, '\xFF') : std::string(1, '\0'));
}

// The graphics of one barcode (dots no wider than 100): start, the data, stop, each symbol
// followed by a wide space.
inline std::string Barcode(std::string_view data, int narrowDots = 2, bool escp = false) {
  const int wide = narrowDots * 14 / 5;
  auto symbol = [&](std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      out += Element(i % 2 == 0, pattern[i] == '1' ? wide : narrowDots, escp);
    }
    return out + Element(false, wide, escp);
  };
  std::string out = symbol(PatternOf('*'));
  for (char c : data) out += symbol(PatternOf(c));
  return out + symbol(PatternOf('*'));
}

inline std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

}  // namespace keldo::test
