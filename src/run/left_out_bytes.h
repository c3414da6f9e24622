#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "barcode/code39_options.h"
#include "barcode/symbol_table.h"
#include "platform/warning.h"

namespace keldo {

// The characters that Code 39 cannot carry: the bars leave them out while the text line shows
// them. A byte is left out when the symbol table (or with the full-ASCII option, the full-ASCII
// set) has no symbol for it; a Shift-JIS pair is left out whole. Each byte is looked up once per
// byte value, so that checking a datum costs a table look-up per byte, outside the encoder.
class LeftOutBytes {
 public:
  explicit LeftOutBytes(const SymbolTable& symbols, const Code39Options& options = {});

  // Each character of data that the bars leave out (a byte, or a Shift-JIS pair whole), once, in
  // the order of the data; empty when the bars carry every byte.
  std::vector<std::string_view> Of(std::string_view data) const;

  bool LeavesOut(std::string_view data) const;

  // The warning for data whose bars leave bytes out; place names the item (the data file, the
  // line, the item's number) or is empty for the single barcode.
  Warning WarningAbout(std::string_view data, const WarningPlace& place) const;
  // The warning for an item of a data file. For a file read as CP932 whose item is UTF-8 beyond
  // ASCII, the first such warning of the run says that the file looks like UTF-8.
  Warning FileWarningAbout(std::string_view data, const WarningPlace& place, bool read_as_cp932);

 private:
  std::array<bool, 256> carried_{};
  bool utf8_hinted_ = false;
};

// True when bytes are valid UTF-8 and hold at least one character beyond ASCII.
bool IsUtf8BeyondAscii(std::string_view bytes);

}  // namespace keldo
