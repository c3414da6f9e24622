/*
 * Encodes barcode data by joining kept symbol bytes instead of rendering each symbol again.
 * EncodeData asks for the start/stop symbol, each data byte and start/stop again; Rendered fills a
 * slot on first use and drops all slots when the width or command set changes.
 */
#include "barcode/symbol_graphics.h"

#include "platform/run_error.h"

namespace keldo {

void SymbolGraphics::Reset(const Settings& settings, const SymbolTable& symbols) {
  narrowDots_ = settings.narrowDots;
  escp_ = settings.printerType != 0;
  prepared_ = true;
  for (int byte = 0; byte < 256; ++byte) {
    const std::size_t position = symbols.alphabet.find(static_cast<char>(byte));
    // Bytes the alphabet lacks share the last slot, kGapOnly.
    symbolOf_[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(
        position == std::string::npos || position >= kSymbolCount ? kGapOnly : position);
  }
  for (auto& symbol : rendered_) symbol.reset();
}

const std::string& SymbolGraphics::Rendered(BarcodeWork work, int symbol) {
  // The symbol table is not compared here, so one cache must stay with one table.
  if (!prepared_ || narrowDots_ != work.settings.narrowDots ||
      escp_ != (work.settings.printerType != 0)) {
    Reset(work.settings, work.symbols);
  }
  std::optional<std::string>& bytes = rendered_[static_cast<std::size_t>(symbol)];
  if (!bytes) {
    // A line of its own keeps earlier output out of the kept bytes; if rendering throws, the slot
    // stays empty.
    PrintLine line;
    work.currentPattern =
        symbol == kGapOnly ? std::string_view() : work.symbols.patterns[static_cast<std::size_t>(symbol)];
    RenderPattern({work.settings, work.symbols, work.currentPattern, line});
    bytes = std::move(line);
  }
  return *bytes;
}

const std::string& SymbolGraphics::Of(BarcodeWork work, char character) {
  if (!prepared_) Reset(work.settings, work.symbols);
  return Rendered(work, symbolOf_[static_cast<unsigned char>(character)]);
}

const std::string& SymbolGraphics::StartStop(BarcodeWork work) {
  return Rendered(work, kStartStopIndex);
}

void EncodeData(BarcodeWork work, SymbolGraphics& graphics) {
  auto append = [&work](const std::string& symbol) {
    if (symbol.size() > kStringLimit - work.printLine.size()) {
      throw RunError(error::kOutOfStringSpace, Module::kBarcode, 0x0301);
    }
    // The symbol is copied at once, before a later Reset could drop it.
    work.printLine.append(symbol);
  };
  append(graphics.StartStop(work));
  for (const char x : work.settings.barcodeData) append(graphics.Of(work, x));
  work.settings.barcodeData.clear();
  append(graphics.StartStop(work));
}

}  // namespace keldo
