#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "barcode/code39_options.h"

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

}  // namespace keldo
