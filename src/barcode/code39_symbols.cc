#include "barcode/code39_symbols.h"

#include <cstring>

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

SymbolCarrier::SymbolCarrier(const Code39Options& options) : mod43_check_(options.mod43_check) {
  // A byte alone, without the check character: what the walk carries for it.
  const Code39Options per_byte{.mod43_check = false, .full_ascii = options.full_ascii};
  for (int byte = 0; byte < 256; ++byte) {
    Entry& entry = entries_[static_cast<std::size_t>(byte)];
    // Two bytes, of which the walk is given one: g++ sees no read past the end where it is not.
    const std::array<char, 2> alone = {static_cast<char>(byte), '\0'};
    bool left_out = false;
    WalkSymbols({alone.data(), 1}, per_byte, [&](char symbol) {
      left_out |= symbol == kLeftOutByte;
      entry.symbols[entry.count++] = symbol;
      const int value = CheckValue(symbol);
      if (value >= 0) entry.check_sum = static_cast<std::uint8_t>(entry.check_sum + value);
    });
    if (left_out) entry = {};
    const bool own = entry.count == 1 && entry.symbols[0] == alone[0];
    own_symbol_[static_cast<std::size_t>(byte)] = own ? entry.check_sum : kOther;
  }
}

SymbolCarrier::Carried SymbolCarrier::Append(std::string_view datum, PrintLine& symbols) const {
  // A datum of carried bytes sums far below kOther: 42 at most a byte, fewer than 2^34 bytes.
  std::uint64_t sum = 0;
  for (const char byte : datum) sum += own_symbol_[static_cast<unsigned char>(byte)];
  if (sum >= kOther) return AppendEach(datum, symbols);
  symbols.append(datum);
  if (!mod43_check_) return {.symbols = datum.size()};
  symbols.push_back(CheckCharacter(static_cast<int>(sum % 43)));
  return {.symbols = datum.size() + 1};
}

SymbolCarrier::Carried SymbolCarrier::AppendEach(std::string_view datum, PrintLine& symbols) const {
  // At most two symbols a byte and the check character: room made once, then written in place.
  const std::size_t start = symbols.size();
  char* const first = symbols.Extend(2 * datum.size() + 1);
  char* out = first;
  std::size_t left_out = 0;
  std::uint64_t check_sum = 0;
  for (std::size_t i = 0; i < datum.size(); ++i) {
    const Entry entry = entries_[static_cast<unsigned char>(datum[i])];
    if (entry.count == 0) [[unlikely]] {
      // A Shift-JIS pair begins with a byte that is always left out; its trail byte may be ASCII.
      const std::size_t bytes = StartsWithSjisPair(datum.substr(i)) ? 2 : 1;
      std::memset(out, kLeftOutByte, bytes);
      out += bytes;
      left_out += bytes;
      i += bytes - 1;
      continue;
    }
    std::memcpy(out, entry.symbols.data(), entry.symbols.size());
    out += entry.count;
    check_sum += entry.check_sum;
  }
  if (mod43_check_) *out++ = CheckCharacter(static_cast<int>(check_sum % 43));
  const auto count = static_cast<std::size_t>(out - first);
  symbols.Truncate(start + count);
  return {.symbols = count - left_out, .left_out = left_out != 0};
}

}  // namespace keldo
