#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldo::preview {

// What the symbols of a barcode stand for beyond their own characters: the options of a stream
// that keldo-preview cannot tell from its bars.
struct Code39Reading {
  bool mod43_check = false;  // the last data symbol is the modulo-43 check character
  bool full_ascii = false;   // pairs of a shift and a letter stand for the other ASCII bytes
};

// The modulo-43 check character of Code 39 data symbols: the sum of their values, modulo 43;
// 0 for a character that is not a data symbol.
char Mod43Check(std::string_view symbols);

// The text that full-ASCII symbols stand for; none when a shift is not followed by a letter
// that the table gives it.
std::optional<std::string> FullAsciiText(std::string_view symbols);
// The symbols of ASCII text by the full-ASCII table (each byte 0x00-0x7F); a byte above is left
// out.
std::string EncodeFullAscii(std::string_view text);

// A barcode's data symbols as printed (between start and stop), read by `options`: the text, or
// why they stand for none (a wrong check character, a pair outside the full-ASCII table).
struct Code39Text {
  std::optional<std::string> text;
  std::string fault;
};
Code39Text InterpretSymbols(std::string_view symbols, const Code39Reading& options);

// How many data symbols print `text` read by `options`: the inverse of InterpretSymbols' count.
int SymbolCount(std::string_view text, const Code39Reading& options);

}  // namespace keldo::preview
