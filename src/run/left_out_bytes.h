#pragma once

#include <array>
#include <string>
#include <string_view>

#include "barcode/symbol_table.h"

namespace keldo {

// The bytes that Code 39 cannot carry: the symbol table has no pattern for them, so the bars
// leave them out while the text line shows them. Looked up once per byte value, so that checking
// a datum costs a table look-up per byte, outside the encoder.
class LeftOutBytes {
 public:
  explicit LeftOutBytes(const SymbolTable& symbols);

  // Each byte of data that the bars leave out, once, in the order of the data; empty when the
  // bars carry every byte.
  std::string Of(std::string_view data) const;

  bool LeavesOut(std::string_view data) const;

  // The warning for data whose bars leave bytes out; where names the item ("data.txt: line 5,
  // item 3") or is empty for the single barcode.
  std::string Warning(std::string_view data, std::string_view where) const;

 private:
  std::array<bool, 256> carried_{};
};

}  // namespace keldo
