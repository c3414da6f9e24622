#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "barcode/code39_options.h"
#include "printer_commands/print_line.h"

namespace keldo {

// Stands in the carried symbols for a byte that the bars leave out (it gets the gap alone): a
// byte that the symbol table lacks and that no Shift-JIS pair begins with.
inline constexpr char kLeftOutByte = '\0';

// Appends to symbols the characters of the symbol table that the bars of datum carry between
// the start and stop symbols under the options: each byte's symbol, or with full_ascii its
// full-ASCII symbols; a Shift-JIS pair and every other byte that Code 39 cannot carry as
// kLeftOutByte, one for each byte; with mod43_check the check character of the carried data
// characters last.
void AppendCarriedSymbols(std::string_view datum, const Code39Options& options,
                          std::string& symbols);

// How many symbols the bars of datum carry between start and stop under the options (a
// full-ASCII pair counts 2, the check character 1, a byte left out nothing): what the field width
// counts in place of bytes.
std::size_t CountCarriedSymbols(std::string_view datum, const Code39Options& options);

// AppendCarriedSymbols and CountCarriedSymbols in one pass of a table look-up per byte, for the
// many data of a run whose options are on: each byte's symbols and their check values are
// worked out once, from the definition above, when the carrier is made.
class SymbolCarrier {
 public:
  explicit SymbolCarrier(const Code39Options& options);

  // What the carrier appended for a datum.
  struct Carried {
    std::size_t symbols = 0;  // carried symbols, as CountCarriedSymbols counts them
    bool left_out = false;    // some byte has kLeftOutByte in its place
  };
  // Appends the carried symbols of datum to symbols, as AppendCarriedSymbols does.
  Carried Append(std::string_view datum, PrintLine& symbols) const;

 private:
  // Four bytes, loaded at once.
  struct Entry {
    std::array<char, 2> symbols{};  // the byte's symbols
    std::uint8_t count = 0;         // 1 or 2; 0 for a byte left out
    std::uint8_t check_sum = 0;     // the check values of its symbols
  };
  // The usual datum, each byte its own one symbol, is checked and summed in one pass: by byte,
  // its check value, or kOther for a byte that is not its own symbol.
  static constexpr std::uint64_t kOther = std::uint64_t{1} << 40;  // above any datum's sum
  Carried AppendEach(std::string_view datum, PrintLine& symbols) const;

  std::array<Entry, 256> entries_{};
  std::array<std::uint64_t, 256> own_symbol_{};
  bool mod43_check_;
};

}  // namespace keldo
