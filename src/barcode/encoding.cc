#include "barcode/encoding.h"

#include <cstring>

#include "barcode/code39_symbols.h"
#include "platform/run_error.h"
#include "platform/shift_jis.h"

namespace keldo {

void BarcodeEncoder::EncodeData(BarcodeWork work) {
  Prepare(work.settings);
  RenderStartStop(work);
  if (!EncodeKnown(work)) EncodeSized(work, work.settings.barcodeData);
  work.settings.barcodeData.clear();
}

void BarcodeEncoder::EncodeData(BarcodeWork work, const Code39Options& options) {
  if (!options.Any()) return EncodeData(work);
  carried_.clear();
  AppendCarriedSymbols(work.settings.barcodeData, options, carried_);
  Prepare(work.settings);
  RenderStartStop(work);
  EncodeSized(work, carried_);  // holds no Shift-JIS pair: kLeftOutByte stands for each byte
  work.settings.barcodeData.clear();
}

bool BarcodeEncoder::EncodeKnown(const BarcodeWork& work) {
  const std::string& data = work.settings.barcodeData;
  PrintLine& line = work.printLine;
  const std::size_t size = start_stop_.size;
  const std::size_t start = line.size();
  if (data.size() + 2 > (kStringLimit - start) / size) return false;
  char* const out = line.Extend((data.size() + 2) * size);
  bool copied = false;
  // The sizes of the usual widths get copies of fixed size.
  switch (size) {
    case kPcprSymbolBytes: copied = CopyUniform<kPcprSymbolBytes>(data, out, size); break;
    case EscpSymbolBytes(1): copied = CopyUniform<EscpSymbolBytes(1)>(data, out, size); break;
    case EscpSymbolBytes(2): copied = CopyUniform<EscpSymbolBytes(2)>(data, out, size); break;
    case EscpSymbolBytes(3): copied = CopyUniform<EscpSymbolBytes(3)>(data, out, size); break;
    case EscpSymbolBytes(4): copied = CopyUniform<EscpSymbolBytes(4)>(data, out, size); break;
    default: copied = CopyUniform<0>(data, out, size);
  }
  if (!copied) line.Truncate(start);
  return copied;
}

template <std::size_t kSize>
bool BarcodeEncoder::CopyUniform(const std::string& data, char* out, std::size_t size) const {
  if constexpr (kSize != 0) size = kSize;
  const char* const kept = rendered_.data();
  const char* const start_stop = kept + start_stop_.offset;
  // The start symbol, each byte taken from the left, the stop symbol.
  std::memcpy(out, start_stop, size);
  out += size;
  for (const char c : data) {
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
void BarcodeEncoder::ForEachSpan(const BarcodeWork& work, std::string_view data, Visit&& visit) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    if (IsSjisLeadByte(byte) && StartsWithSjisPair(data.substr(i))) {
      const Span gap = Gap(work);
      visit(gap);
      visit(gap);
      ++i;
      continue;
    }
    visit(byte_[byte].size != 0 ? byte_[byte] : Lookup(work, byte));
  }
}

void BarcodeEncoder::EncodeSized(const BarcodeWork& work, std::string_view data) {
  const Span start_stop = start_stop_;
  // The whole barcode is sized first, so that the line grows once and each symbol is one copy;
  // a symbol met for the first time is rendered on the way.
  std::size_t size = 2 * start_stop.size;
  ForEachSpan(work, data, [&](Span span) { size += span.size; });
  PrintLine& line = work.printLine;
  if (size > kStringLimit - line.size()) {
    throw RunError(error::kOutOfStringSpace, Step::kBarLineLength, "bar line: longer than 16 MiB");
  }
  char* out = Put(line.Extend(size), start_stop);
  ForEachSpan(work, data, [&](Span span) { out = Put(out, span); });
  Put(out, start_stop);
}

void BarcodeEncoder::Prepare(const Settings& settings) {
  if (PreparedFor(settings)) return;
  narrow_dots_ = settings.narrowDots;
  escp_ = settings.printerType != 0;
  prepared_ = true;
  rendered_.clear();
  start_stop_ = {};
  gap_ = {};
  byte_.fill({});
}

void BarcodeEncoder::RenderStartStop(const BarcodeWork& work) {
  if (start_stop_.size == 0) start_stop_ = Keep(work, work.symbols.patterns[kStartStopIndex]);
}

BarcodeEncoder::Span BarcodeEncoder::Lookup(const BarcodeWork& work, unsigned char byte) {
  Span& span = byte_[byte];
  if (span.size != 0) return span;
  const Pattern pattern = LookupPattern(work.symbols, static_cast<char>(byte));
  if (!pattern.empty()) return span = Keep(work, pattern);
  return span = Gap(work);
}

BarcodeEncoder::Span BarcodeEncoder::Gap(const BarcodeWork& work) {
  if (gap_.size == 0) gap_ = Keep(work, Pattern());
  return gap_;
}

BarcodeEncoder::Span BarcodeEncoder::Keep(const BarcodeWork& work, Pattern pattern) {
  // Rendered on a line of its own: the string limit holds for the barcode's line, not for the
  // kept graphics of all symbols together.
  PrintLine line;
  work.currentPattern = pattern;
  RenderPattern({work.settings, work.symbols, work.currentPattern, line});
  const Span span{rendered_.size(), line.size()};
  rendered_.append(line);
  return span;
}

void RenderPattern(BarcodeWork work) {
  std::string_view& pattern = work.currentPattern;
  while (!pattern.empty()) {
    AppendBar(work.settings, pattern, work.printLine);
    pattern.remove_prefix(1);
    if (pattern.empty()) break;
    AppendSpace(work.settings, pattern, work.printLine);
    pattern.remove_prefix(1);
  }
  pattern = "1";  // the gap: one wide space
  AppendSpace(work.settings, pattern, work.printLine);
  pattern = {};
}

}  // namespace keldo
