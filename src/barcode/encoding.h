#pragma once

#include <string_view>

#include "barcode/graphics.h"
#include "barcode/symbol_table.h"
#include "settings/settings.h"

namespace keldo {

// What encoding works on: the settings (barcodeData is consumed), the symbol table, the pattern
// being rendered and the line that receives the graphics.
struct BarcodeWork {
  Settings& settings;
  const SymbolTable& symbols;
  std::string_view& currentPattern;
  PrintLine& printLine;
};

// Appends the start symbol, one symbol per byte of barcodeData and the stop symbol, each with
// its gap (a wide space); barcodeData is left empty. Bytes outside the alphabet give the gap alone.
void EncodeData(BarcodeWork work);
void RenderStartStop(BarcodeWork work);
// Appends the elements of currentPattern, bar first, then the gap; leaves currentPattern empty.
void RenderPattern(BarcodeWork work);

}  // namespace keldo
