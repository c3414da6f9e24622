#include "barcode/encoding.h"

namespace keldo {

void EncodeData(BarcodeWork work) {
  RenderStartStop(work);
  // Taken byte by byte from the left; cleared at the end instead of shortened per byte.
  for (const char x : work.settings.barcodeData) {
    work.currentPattern = LookupPattern(work.symbols, x);
    RenderPattern(work);
  }
  work.settings.barcodeData.clear();
  RenderStartStop(work);
}

void RenderStartStop(BarcodeWork work) {
  work.currentPattern = work.symbols.patterns[kStartStopIndex];
  RenderPattern(work);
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
