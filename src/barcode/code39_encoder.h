#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "barcode/code39_options.h"
#include "barcode/symbol_table.h"
#include "printer_commands/command_set.h"
#include "printer_commands/graphics.h"
#include "printer_commands/print_line.h"

namespace keldo {

// The bytes of a Code 39 symbol with its gap, when each element is one command (at most
// max_columns dots, so up to N35): five bars and five spaces, four of the ten elements wide, each
// the bytes its command set gives (PC-PR's do not depend on the width).
constexpr std::size_t SymbolBytes(const CommandSet& commands, int narrowDots) {
  const std::size_t dots =
      6 * static_cast<std::size_t>(narrowDots) + 4 * static_cast<std::size_t>(WideDots(narrowDots));
  return 5 * commands.ElementBytes(true, 0) + 5 * commands.ElementBytes(false, 0) +
         commands.column_bytes * dots;
}

// The Code 39 encoder of both print modes: it appends the bars of a datum, in the bit images of a
// command set at a narrow element width, to a line. The graphics of each symbol with its gap are
// rendered element by element (RenderPattern) the first time the symbol is met and kept while
// narrowDots and the command set's bit images stay the same, so that a barcode costs one copy per
// symbol. The symbol table is the run's, which never changes once loaded.
class BarcodeEncoder {
 public:
  // Appends to line the start symbol, one symbol per byte of datum and the stop symbol, each
  // with its gap (a wide space). Bytes outside the alphabet give the gap alone, and so does each
  // byte of a Shift-JIS pair, so that a trail byte never reads as a letter that is not in the
  // data. A negative narrowDots ends the run with error 5, a line past the string limit with 14.
  // Returns the columns of dots appended: the barcode's width as its commands draw it.
  std::uint64_t EncodeData(const SymbolTable& symbols, std::string_view datum,
                           std::int16_t narrowDots, const CommandSet& commands, PrintLine& line);
  // The same under the run's Code 39 options: between start and stop, the symbols that
  // AppendCarriedSymbols gives for datum. With both options off, the call above.
  std::uint64_t EncodeData(const SymbolTable& symbols, std::string_view datum,
                           std::int16_t narrowDots, const CommandSet& commands, PrintLine& line,
                           const Code39Options& options);
  // EncodeData's usual case, when it is sure: the symbol of every byte is kept already for this
  // width and command set, so that every byte is in the alphabet and nothing can fail. False,
  // with nothing changed, otherwise.
  bool EncodeIfKnown(std::string_view datum, std::int16_t narrowDots, const CommandSet& commands,
                     PrintLine& line) {
    return EncodeIfKnown(datum, KnownKey(narrowDots, commands), line);
  }
  // The same for a caller that draws many barcodes alike: key is KnownKey of their narrowDots and
  // command set, worked out once, so that what the call must be sure of is one comparison.
  bool EncodeIfKnown(std::string_view datum, std::uint32_t key, PrintLine& line) {
    return known_key_ == key && EncodeKnown(datum, line);
  }
  // A narrowDots and a command set's bit images as one word, never 0.
  static constexpr std::uint32_t KnownKey(std::int16_t narrowDots, const CommandSet& commands) {
    return static_cast<std::uint16_t>(narrowDots) |
           static_cast<std::uint32_t>(commands.bit_image) << 16 | std::uint32_t{1} << 24;
  }
  // The columns of dots of each symbol that EncodeIfKnown copies, its gap included: a barcode it
  // drew is this times its bytes and two.
  std::uint64_t KnownSymbolDots() const { return start_stop_.dots; }
  // The bytes of each of those symbols.
  std::uint64_t KnownSymbolBytes() const { return start_stop_.size; }

 private:
  // Where the kept graphics of a symbol lie in rendered_, and the columns of dots they draw;
  // size 0 until it is rendered (a symbol with its gap is never empty). Sixteen bytes, for the
  // copy loop's table: a symbol's bytes and dots are far below 2^32 (at N32767 under 2^21).
  struct Span {
    std::size_t offset = 0;
    std::uint32_t size = 0;
    std::uint32_t dots = 0;
  };

  // The usual barcode: every byte's symbol is kept already and as long as the start/stop symbol,
  // as all symbols of Code 39 are (a byte outside the alphabet has the shorter gap alone). The
  // line grows once to its exact size and the symbols are copied in one pass. False, with the
  // line as it was, otherwise. Only while known_key_ is not 0.
  bool EncodeKnown(std::string_view data, PrintLine& line);
  // EncodeKnown's copies, for symbols of size bytes; kSize is that size when it is known at
  // compile time (a copy of fixed size is a few moves, not a call), 0 when it is not.
  template <std::size_t kSize>
  bool CopyUniform(std::string_view data, char* out, std::size_t size) const;
  // Any barcode of data: sized exactly first, new symbols rendered on the way, the string limit
  // checked. The columns of dots appended.
  std::uint64_t EncodeSized(const SymbolTable& symbols, std::string_view data, PrintLine& line);
  // The kept graphics of each byte of data in turn, a Shift-JIS pair as two gaps.
  template <typename Visit>
  void ForEachSpan(const SymbolTable& symbols, std::string_view data, Visit&& visit);
  // Copies the kept graphics of a symbol to out; returns the end of the copy.
  char* Put(char* out, Span span) const {
    std::memcpy(out, rendered_.data() + span.offset, span.size);
    return out + span.size;
  }
  // The kept graphics are those of this narrowDots and these bit images.
  bool PreparedFor(std::int16_t narrowDots, const CommandSet& commands) const {
    return prepared_ && narrow_dots_ == narrowDots && bit_image_ == commands.bit_image;
  }
  // Lets the kept graphics go when narrowDots or the bit images have changed.
  void Prepare(std::int16_t narrowDots, const CommandSet& commands);
  // Keeps the start/stop symbol (the pattern of "*") with its gap.
  void RenderStartStop(const SymbolTable& symbols);
  // The first time a byte is met: its symbol, rendered unless another byte has the same one.
  [[gnu::noinline]] Span Lookup(const SymbolTable& symbols, unsigned char byte);
  Span AddRendered(Pattern pattern);
  Span Gap();

  std::int16_t narrow_dots_ = 0;
  const CommandSet* commands_ = &kPcpr;  // the row whose bit images the kept graphics use
  BitImage bit_image_ = BitImage::kRepeatColumn;
  bool prepared_ = false;
  PrintLine rendered_;  // the kept graphics, one symbol after another
  Span start_stop_;
  Span gap_;                    // of every byte outside the alphabet
  std::array<Span, 256> byte_;  // by data byte: one table look-up per symbol
  std::string carried_;         // the symbols of a datum under the Code 39 options
  // KnownKey of the kept graphics while the start/stop symbol is kept and every kept symbol of its
  // bytes has its width too, so that EncodeKnown, which tells symbols apart by their bytes alone,
  // draws KnownSymbolDots a symbol (always so for Code 39's symbols, which all have three wide
  // elements and the gap); 0 while it may not copy them.
  std::uint32_t known_key_ = 0;
};

// Appends the elements of pattern, bar first, then the gap; returns the columns of dots they draw.
std::uint64_t RenderPattern(Pattern pattern, std::int16_t narrowDots, const CommandSet& commands,
                            PrintLine& line);

}  // namespace keldo
