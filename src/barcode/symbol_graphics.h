#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "barcode/encoding.h"

namespace keldo {

// The graphics of each symbol with its gap, rendered by RenderPattern the first time a symbol is
// used and kept while narrowDots and the command set stay the same. The rows of file mode encode
// many barcodes with the same settings: each symbol then costs one append instead of ten
// element commands.
class SymbolGraphics {
 public:
  // The bytes RenderPattern appends for this byte of data (the gap alone outside the alphabet).
  const std::string& Of(BarcodeWork work, char character);
  const std::string& StartStop(BarcodeWork work);

 private:
  static constexpr int kGapOnly = kSymbolCount;  // a byte outside the alphabet

  const std::string& Rendered(BarcodeWork work, int symbol);
  void Reset(const Settings& settings, const SymbolTable& symbols);

  std::int16_t narrowDots_ = 0;
  bool escp_ = false;
  bool prepared_ = false;
  std::array<std::uint8_t, 256> symbolOf_{};  // the alphabet position of each byte value
  std::array<std::optional<std::string>, kSymbolCount + 1> rendered_;
};

// The same bytes as EncodeData, with every symbol taken from graphics; barcodeData is left empty.
void EncodeData(BarcodeWork work, SymbolGraphics& graphics);

}  // namespace keldo
