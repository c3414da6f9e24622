/*
 * Turns the data symbols of a Code 39 barcode into the text they stand for, and counts the symbols
 * that a text needs. InterpretSymbols verifies and strips the check character first, then resolves
 * the full-ASCII pairs; the order matters, as the check covers the symbols as printed. SymbolCount
 * goes the other way through EncodeFullAscii.
 */
#include "preview/code39_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "preview/full_ascii_table.h"

namespace keldo::preview {
namespace {

constexpr std::string_view kShifts = "$%/+";

}  // namespace

// A symbol's value is its position in kCode39Values: "AB" sums 10 + 11 = 21, which is 'L'. An
// empty string sums to 0 and gives '0'.
char Mod43Check(std::string_view symbols) {
  int sum = 0;
  for (char symbol : symbols) {
    const std::size_t value = kCode39Values.find(symbol);
    if (value == std::string_view::npos) return 0;
    sum += static_cast<int>(value);
  }
  return kCode39Values[sum % 43];
}

std::optional<std::string> FullAsciiText(std::string_view symbols) {
  std::string text;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (kShifts.find(symbols[i]) == std::string_view::npos) {
      text += symbols[i];
      continue;
    }
    if (i + 1 == symbols.size()) return std::nullopt;
    // The increment here passes the shift, the loop's own passes the letter.
    const std::string_view pair = symbols.substr(i++, 2);
    const auto* entry = std::find(kFullAscii.begin(), kFullAscii.end(), pair);
    if (entry != kFullAscii.end()) {
      // The table is indexed by byte, so the position found is the byte: "+A" stands at 97, 'a'.
      text += static_cast<char>(entry - kFullAscii.begin());
      continue;
    }
    const auto* alias =
        std::find_if(kFullAsciiAliases.begin(), kFullAsciiAliases.end(),
                     [pair](const FullAsciiAlias& known) { return known.pair == pair; });
    if (alias == kFullAsciiAliases.end()) return std::nullopt;
    text += alias->byte;
  }
  return text;
}

std::string EncodeFullAscii(std::string_view text) {
  std::string symbols;
  for (char byte : text) {
    // Where char is signed, a byte above 0x7F would be negative; unsigned, it fails the size test
    // and is skipped.
    const auto code = static_cast<unsigned char>(byte);
    if (code < kFullAscii.size()) symbols += kFullAscii[code];
  }
  return symbols;
}

Code39Text InterpretSymbols(std::string_view symbols, const Code39Reading& options) {
  if (options.mod43_check) {
    if (symbols.empty()) return {std::nullopt, "no check character"};
    // With both options "+A8" reads as "a": 41 + 10 = 51, modulo 43 is 8.
    const char expected = Mod43Check(symbols.substr(0, symbols.size() - 1));
    if (symbols.back() != expected) {
      return {std::nullopt, "a wrong check character (" + std::string(1, symbols.back()) +
                                ", not " + std::string(1, expected) + ")"};
    }
    symbols.remove_suffix(1);
  }
  if (!options.full_ascii) return {std::string(symbols), ""};
  std::optional<std::string> text = FullAsciiText(symbols);
  if (!text) return {std::nullopt, "a pair outside the full-ASCII table"};
  return {text, ""};
}

int SymbolCount(std::string_view text, const Code39Reading& options) {
  const std::size_t data = options.full_ascii ? EncodeFullAscii(text).size() : text.size();
  return static_cast<int>(data) + (options.mod43_check ? 1 : 0);
}

}  // namespace keldo::preview
