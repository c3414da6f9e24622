#pragma once

#include <string_view>

namespace keldo {

// The Code 39 options of a run, read from the environment at start. Both off is the barcode of
// the old design: one symbol per byte, no check character.
struct Code39Options {
  bool mod43_check = false;  // KELDO_CHECK=mod43: the modulo-43 check character before stop
  bool full_ascii = false;   // KELDO_CODE39=full-ascii: ASCII by the full-ASCII pairs
  bool Any() const { return mod43_check || full_ascii; }
};

// KELDO_CHECK and KELDO_CODE39 as the environment holds them, empty when unset. Empty leaves an
// option off, "mod43" and "full-ascii" turn it on; any other value ends the run with error 68
// and a detail line naming the setting.
Code39Options ReadCode39Options(std::string_view check, std::string_view code39);

}  // namespace keldo
