#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "barcode/graphics.h"
#include "barcode/symbol_table.h"
#include "settings/code39_options.h"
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

// The Code 39 encoder of both print modes. The graphics of each symbol with its gap are rendered
// element by element (RenderPattern) the first time the symbol is met and kept while narrowDots
// and the command set stay the same, so that a barcode costs one copy per symbol. The symbol
// table is the run's, which never changes once loaded.
class BarcodeEncoder {
 public:
  // Appends the start symbol, one symbol per byte of barcodeData and the stop symbol, each with
  // its gap (a wide space); barcodeData is left empty. Bytes outside the alphabet give the gap
  // alone, and so does each byte of a Shift-JIS pair, so that a trail byte never reads as a
  // letter that is not in the data. A negative narrowDots ends the run with error 5, a line past
  // the string limit with 14.
  void EncodeData(BarcodeWork work);
  // The same under the run's Code 39 options: between start and stop, the symbols that
  // AppendCarriedSymbols gives for barcodeData. With both options off, EncodeData(work).
  void EncodeData(BarcodeWork work, const Code39Options& options);
  // EncodeData's usual case, when it is sure: the symbol of every byte is kept already for these
  // settings, so that every byte is in the alphabet and nothing can fail. barcodeData stays as
  // it is. False, with nothing changed, otherwise.
  bool EncodeIfKnown(BarcodeWork work) {
    return PreparedFor(work.settings) && start_stop_.size != 0 && EncodeKnown(work);
  }

 private:
  // Where the kept graphics of a symbol lie in rendered_; size 0 until it is rendered (a symbol
  // with its gap is never empty).
  struct Span {
    std::size_t offset = 0;
    std::size_t size = 0;
  };

  // A symbol with its gap when each element is one command (up to 100 columns): four wide and
  // six narrow elements, five bars and five spaces. PC-PR: nine bytes a bar, seven a space, at
  // every width up to N35. ESC/P: a header of five bytes and three bytes a column.
  static constexpr std::size_t kPcprSymbolBytes = 5 * 9 + 5 * 7;
  static constexpr std::size_t EscpSymbolBytes(int narrow_dots) {
    return 10 * 5 + 3 * static_cast<std::size_t>(6 * narrow_dots + 4 * WideDots(narrow_dots));
  }

  // The usual barcode: every byte's symbol is kept already and as long as the start/stop symbol,
  // as all symbols of Code 39 are (a byte outside the alphabet has the shorter gap alone). The
  // line grows once to its exact size and the symbols are copied in one pass. False, with the
  // line as it was, otherwise.
  bool EncodeKnown(const BarcodeWork& work);
  // EncodeKnown's copies, for symbols of size bytes; kSize is that size when it is known at
  // compile time (a copy of fixed size is a few moves, not a call), 0 when it is not.
  template <std::size_t kSize>
  bool CopyUniform(const std::string& data, char* out, std::size_t size) const;
  // Any barcode of data: sized exactly first, new symbols rendered on the way, the string limit
  // checked.
  void EncodeSized(const BarcodeWork& work, std::string_view data);
  // The kept graphics of each byte of data in turn, a Shift-JIS pair as two gaps.
  template <typename Visit>
  void ForEachSpan(const BarcodeWork& work, std::string_view data, Visit&& visit);
  // Copies the kept graphics of a symbol to out; returns the end of the copy.
  char* Put(char* out, Span span) const {
    std::memcpy(out, rendered_.data() + span.offset, span.size);
    return out + span.size;
  }
  // The kept graphics are those of these settings' narrowDots and command set.
  bool PreparedFor(const Settings& settings) const {
    return prepared_ && narrow_dots_ == settings.narrowDots && escp_ == (settings.printerType != 0);
  }
  // Lets the kept graphics go when narrowDots or the command set has changed.
  void Prepare(const Settings& settings);
  // Keeps the start/stop symbol (the pattern of "*") with its gap.
  void RenderStartStop(const BarcodeWork& work);
  // The first time a byte is met: its symbol, rendered unless another byte has the same one.
  [[gnu::noinline]] Span Lookup(const BarcodeWork& work, unsigned char byte);
  Span Keep(const BarcodeWork& work, Pattern pattern);
  Span Gap(const BarcodeWork& work);

  std::int16_t narrow_dots_ = 0;
  bool escp_ = false;
  bool prepared_ = false;
  PrintLine rendered_;  // the kept graphics, one symbol after another
  Span start_stop_;
  Span gap_;                    // of every byte outside the alphabet
  std::array<Span, 256> byte_;  // by data byte: one table look-up per symbol
  std::string carried_;         // the symbols of a datum under the Code 39 options
};

// Appends the elements of currentPattern, bar first, then the gap; leaves currentPattern empty.
void RenderPattern(BarcodeWork work);

}  // namespace keldo
