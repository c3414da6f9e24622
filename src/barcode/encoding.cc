#include "barcode/encoding.h"

#include <cstring>

#include "platform/run_error.h"

namespace keldo {

void BarcodeEncoder::EncodeData(BarcodeWork work) {
  Prepare(work.settings);
  const std::string& data = work.settings.barcodeData;
  const auto* const first = reinterpret_cast<const unsigned char*>(data.data());
  const auto* const last = first + data.size();
  // The whole barcode is sized first, so that the line grows once and each symbol is one copy;
  // a symbol met for the first time is rendered on the way.
  const Span startStop = RenderStartStop(work);
  std::size_t size = 2 * startStop.size;
  for (const auto* x = first; x != last; ++x) {
    std::size_t symbol = byte_[*x].size;
    if (symbol == 0) [[unlikely]] symbol = Lookup(work, *x).size;
    size += symbol;
  }
  PrintLine& line = work.printLine;
  if (size > kStringLimit - line.size()) {
    throw RunError(error::kOutOfStringSpace, Step::kBarLineLength,
                   "bar line: longer than 16 MiB");
  }
  const std::size_t start = line.size();
  line.resize(start + size);
  char* out = line.data() + start;
  const char* const kept = rendered_.data();
  auto append = [&out, kept](Span span) {
    std::memcpy(out, kept + span.offset, span.size);
    out += span.size;
  };
  // The start symbol, each byte taken from the left, the stop symbol.
  append(startStop);
  for (const auto* x = first; x != last; ++x) append(byte_[*x]);
  append(startStop);
  work.settings.barcodeData.clear();
}

void BarcodeEncoder::Prepare(const Settings& settings) {
  const bool escp = settings.printerType != 0;
  if (prepared_ && narrowDots_ == settings.narrowDots && escp_ == escp) return;
  narrowDots_ = settings.narrowDots;
  escp_ = escp;
  prepared_ = true;
  rendered_.clear();
  startStop_ = {};
  gap_ = {};
  byte_.fill({});
}

BarcodeEncoder::Span BarcodeEncoder::RenderStartStop(const BarcodeWork& work) {
  if (startStop_.size == 0) startStop_ = Keep(work, work.symbols.patterns[kStartStopIndex]);
  return startStop_;
}

BarcodeEncoder::Span BarcodeEncoder::Lookup(const BarcodeWork& work, unsigned char byte) {
  Span& span = byte_[byte];
  if (span.size != 0) return span;
  const Pattern pattern = LookupPattern(work.symbols, static_cast<char>(byte));
  if (!pattern.empty()) return span = Keep(work, pattern);
  if (gap_.size == 0) gap_ = Keep(work, pattern);
  return span = gap_;
}

BarcodeEncoder::Span BarcodeEncoder::Keep(const BarcodeWork& work, Pattern pattern) {
  // Rendered on a line of its own: the string limit holds for the barcode's line, not for the
  // kept graphics of all symbols together.
  PrintLine line;
  work.currentPattern = pattern;
  RenderPattern({work.settings, work.symbols, work.currentPattern, line});
  const Span span{rendered_.size(), line.size()};
  rendered_ += line;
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
