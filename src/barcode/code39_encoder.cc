/*
 * Draws Code 39 barcodes by copying symbol graphics that are rendered once and kept back to back
 * in rendered_. Both EncodeData calls need Prepare first, which drops graphics of another width or
 * bit image, and then RenderStartStop, on whose symbol the later steps rely. The plain call tries
 * the one-pass EncodeKnown and falls back to EncodeSized, which measures, renders what is lacking
 * and copies. Spans hold offsets, not pointers, so they outlast the growth of rendered_.
 */
#include "barcode/code39_encoder.h"

#include <cstddef>
#include <cstring>

#include "barcode/code39_symbols.h"
#include "platform/run_error.h"
#include "platform/shift_jis.h"

namespace keldo {

std::uint64_t BarcodeEncoder::EncodeData(const SymbolTable& symbols, std::string_view datum,
                                         std::int16_t narrowDots, const CommandSet& commands,
                                         PrintLine& line) {
  Prepare(narrowDots, commands);
  RenderStartStop(symbols);
  // Here all symbols are equally wide, so the width is a product: "ABC" gives 5 symbols, start and
  // stop included. A refusal leaves line as it was for EncodeSized.
  if (known_key_ != 0 && EncodeKnown(datum, line)) return (datum.size() + 2) * KnownSymbolDots();
  return EncodeSized(symbols, datum, line);
}

std::uint64_t BarcodeEncoder::EncodeData(const SymbolTable& symbols, std::string_view datum,
                                         std::int16_t narrowDots, const CommandSet& commands,
                                         PrintLine& line, const Code39Options& options) {
  if (!options.Any()) return EncodeData(symbols, datum, narrowDots, commands, line);
  carried_.clear();
  AppendCarriedSymbols(datum, options, carried_);
  Prepare(narrowDots, commands);
  RenderStartStop(symbols);
  // carried_ holds no Shift-JIS pair: kLeftOutByte stands for each.
  return EncodeSized(symbols, carried_, line);
}

bool BarcodeEncoder::EncodeKnown(std::string_view data, PrintLine& line) {
  const std::size_t size = start_stop_.size;
  const std::size_t start = line.size();
  // Dividing the room left keeps a huge datum from overflowing the product. size is not 0 here,
  // since known_key_ is set only once the start/stop symbol is kept.
  if (data.size() + 2 > (kStringLimit - start) / size) return false;
  char* const out = line.Extend((data.size() + 2) * size);
  bool copied = false;
  // The sizes of the usual widths get copies of fixed size: PC-PR's at every width, ESC/P's at N1
  // to N4.
  constexpr std::size_t kPcprSize = SymbolBytes(kPcpr, 2);
  constexpr std::size_t kEscpSize1 = SymbolBytes(kEscpJapanese, 1);
  constexpr std::size_t kEscpSize2 = SymbolBytes(kEscpJapanese, 2);
  constexpr std::size_t kEscpSize3 = SymbolBytes(kEscpJapanese, 3);
  constexpr std::size_t kEscpSize4 = SymbolBytes(kEscpJapanese, 4);
  switch (size) {
    case kPcprSize: copied = CopyUniform<kPcprSize>(data, out, size); break;
    case kEscpSize1: copied = CopyUniform<kEscpSize1>(data, out, size); break;
    case kEscpSize2: copied = CopyUniform<kEscpSize2>(data, out, size); break;
    case kEscpSize3: copied = CopyUniform<kEscpSize3>(data, out, size); break;
    case kEscpSize4: copied = CopyUniform<kEscpSize4>(data, out, size); break;
    default: copied = CopyUniform<0>(data, out, size);
  }
  if (!copied) line.Truncate(start);
  return copied;
}

template <std::size_t kSize>
bool BarcodeEncoder::CopyUniform(std::string_view data, char* out, std::size_t size) const {
  if constexpr (kSize != 0) size = kSize;
  const char* const kept = rendered_.data();
  const char* const start_stop = kept + start_stop_.offset;
  // The start symbol, each byte taken from the left, the stop symbol.
  std::memcpy(out, start_stop, size);
  out += size;
  for (const char c : data) {
    // No Shift-JIS test is needed: a lead byte has no symbol of its own, so its size never matches
    // and the trail byte is not reached.
    const Span span = byte_[static_cast<unsigned char>(c)];
    if (span.size != size) [[unlikely]] {
      return false;  // not rendered yet, or the gap alone
    }
    std::memcpy(out, kept + span.offset, size);
    out += size;
  }
  std::memcpy(out, start_stop, size);
  return true;
}

template <typename Visit>
void BarcodeEncoder::ForEachSpan(const SymbolTable& symbols, std::string_view data, Visit&& visit) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    if (IsSjisLeadByte(byte) && StartsWithSjisPair(data.substr(i))) {
      const Span gap = Gap();
      visit(gap);
      visit(gap);
      // Steps over the trail byte: in the pair 83 41 (hex) the 41 would otherwise be drawn as "A".
      ++i;
      continue;
    }
    visit(byte_[byte].size != 0 ? byte_[byte] : Lookup(symbols, byte));
  }
}

std::uint64_t BarcodeEncoder::EncodeSized(const SymbolTable& symbols, std::string_view data,
                                          PrintLine& line) {
  const Span start_stop = start_stop_;
  // The whole barcode is sized first, so that the line grows once and each symbol is one copy;
  // a symbol met for the first time is rendered on the way.
  std::size_t size = 2 * start_stop.size;
  std::uint64_t dots = 2 * start_stop.dots;
  ForEachSpan(symbols, data, [&](Span span) {
    size += span.size;
    dots += span.dots;
  });
  // Tested before Extend, so a barcode that is too long throws with line untouched; symbols
  // rendered on the way stay kept.
  if (size > kStringLimit - line.size()) {
    throw RunError(error::kOutOfStringSpace, Step::kBarLineLength, LongerThanTheLimit("bar line"));
  }
  char* out = Put(line.Extend(size), start_stop);
  // The first pass left every symbol of data kept, so this one renders nothing and meets the same
  // spans, which fill exactly the room made.
  ForEachSpan(symbols, data, [&](Span span) { out = Put(out, span); });
  Put(out, start_stop);
  return dots;
}

void BarcodeEncoder::Prepare(std::int16_t narrowDots, const CommandSet& commands) {
  if (PreparedFor(narrowDots, commands)) return;
  narrow_dots_ = narrowDots;
  // Held as a pointer and read again whenever a new symbol is rendered, so the command set must
  // still exist then.
  commands_ = &commands;
  bit_image_ = commands.bit_image;
  prepared_ = true;
  rendered_.clear();
  start_stop_ = {};
  gap_ = {};
  byte_.fill({});
  // KnownKey always has bit 24 set, so no key matches 0 and EncodeIfKnown refuses until
  // RenderStartStop sets the key again.
  known_key_ = 0;
}

void BarcodeEncoder::RenderStartStop(const SymbolTable& symbols) {
  if (start_stop_.size != 0) return;
  start_stop_ = AddRendered(symbols.patterns[kStartStopIndex]);
  // Set last: if rendering throws, start_stop_.size and the key are both still 0, so the next call
  // renders again.
  known_key_ = KnownKey(narrow_dots_, *commands_);
}

BarcodeEncoder::Span BarcodeEncoder::Lookup(const SymbolTable& symbols, unsigned char byte) {
  Span& span = byte_[byte];
  if (span.size != 0) return span;
  const Pattern pattern = LookupPattern(symbols, static_cast<char>(byte));
  if (!pattern.empty()) return span = AddRendered(pattern);
  return span = Gap();
}

BarcodeEncoder::Span BarcodeEncoder::Gap() {
  // An empty pattern has no bars, so RenderPattern adds just its closing wide space.
  if (gap_.size == 0) gap_ = AddRendered(Pattern());
  return gap_;
}

BarcodeEncoder::Span BarcodeEncoder::AddRendered(Pattern pattern) {
  // Rendered on a line of its own: the string limit holds for the barcode's line, not for the
  // kept graphics of all symbols together.
  PrintLine line;
  const std::uint64_t dots = RenderPattern(pattern, narrow_dots_, *commands_, line);
  const Span span{rendered_.size(), static_cast<std::uint32_t>(line.size()),
                  static_cast<std::uint32_t>(dots)};
  rendered_.append(line);
  // The start/stop symbol is always rendered first.
  if (span.size == start_stop_.size && span.dots != start_stop_.dots) known_key_ = 0;
  return span;
}

std::uint64_t RenderPattern(Pattern pattern, std::int16_t narrowDots, const CommandSet& commands,
                            PrintLine& line) {
  std::uint64_t dots = 0;
  // Elements alternate, bar first, and pattern loses one per step. Nine elements end on a bar, so
  // the break leaves four spaces and the gap below is the fifth.
  while (!pattern.empty()) {
    dots += static_cast<std::uint64_t>(AppendBar(narrowDots, commands, pattern, line));
    pattern.remove_prefix(1);
    if (pattern.empty()) break;
    dots += static_cast<std::uint64_t>(AppendSpace(narrowDots, commands, pattern, line));
    pattern.remove_prefix(1);
  }
  // The gap: one wide space.
  return dots + static_cast<std::uint64_t>(AppendSpace(narrowDots, commands, "1", line));
}

}  // namespace keldo
