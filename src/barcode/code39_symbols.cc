#include "barcode/code39_symbols.h"

#include "barcode/symbol_table.h"
#include "platform/shift_jis.h"

namespace keldo {
namespace {

// Walks datum as the bars carry it, handing each carried symbol (or kLeftOutByte) to put; the
// one walk behind both the symbols and their count, so that the two always agree.
template <typename Put>
void WalkSymbols(std::string_view datum, const Code39Options& options, Put&& put) {
  int check_sum = 0;
  const auto carry = [&](char symbol) {
    const int value = CheckValue(symbol);
    if (value >= 0) check_sum += value;  // "*" among the data carries no value
    put(symbol);
  };
  for (std::size_t i = 0; i < datum.size(); ++i) {
    if (StartsWithSjisPair(datum.substr(i))) {
      put(kLeftOutByte);
      put(kLeftOutByte);
      ++i;
      continue;
    }
    const char byte = datum[i];
    if (options.full_ascii) {
      const std::string_view symbols = FullAsciiSymbols(static_cast<unsigned char>(byte));
      if (symbols.empty()) put(kLeftOutByte);
      for (const char symbol : symbols) carry(symbol);
    } else if (byte == '*' || CheckValue(byte) >= 0) {  // the symbol table's characters
      carry(byte);
    } else {
      put(kLeftOutByte);
    }
  }
  if (options.mod43_check) put(CheckCharacter(check_sum % 43));
}

}  // namespace

void AppendCarriedSymbols(std::string_view datum, const Code39Options& options,
                          std::string& symbols) {
  WalkSymbols(datum, options, [&](char symbol) { symbols.push_back(symbol); });
}

std::size_t CountCarriedSymbols(std::string_view datum, const Code39Options& options) {
  std::size_t count = 0;
  WalkSymbols(datum, options, [&](char symbol) { count += symbol != kLeftOutByte; });
  return count;
}

}  // namespace keldo
