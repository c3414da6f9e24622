#include "run/file_mode.h"

#include "barcode/encoding.h"
#include "printer/field_width.h"
#include "printer/row_count.h"
#include "settings/data_file.h"
#include "settings/file_header.h"

namespace keldo {

void PrintFromFile(RunState& state, Files& files, LineOutput& lines, StepBoundary& steps) {
  Settings& settings = state.settings;
  ReadFileHeader(files, state.dataFile, state.parameters, settings);
  steps.Check();
  ByteReader& file = *state.dataFile;
  const BarcodeWork barcode{settings, state.symbols, state.currentPattern, state.printLine};
  while (!AtEndOfFile(file)) {
    // Both lines keep their storage from row to row: no allocation per row or item.
    state.textLine.clear();
    state.printLine.clear();
    AppendBlanks(settings.marginColumns, state.printLine);
    if (settings.codesPerRow == 0) ComputeRowCount(settings);
    const int perRow = settings.codesPerRow < 1 ? 1 : settings.codesPerRow;
    for (int code = 1; code <= perRow; ++code) {
      ReadItem(file, settings.barcodeData);
      ComputeFieldWidth(settings);
      AppendTextField(settings, settings.barcodeData, state.textLine);
      state.encoder.EncodeData(barcode);
      AppendBlanks(settings.marginColumns, state.printLine);
      steps.Check();
      if (AtEndOfFile(file)) break;
    }
    if (settings.showDigits == 1) {
      lines.SendLine(state.textLine);
    } else {
      lines.EndLine();
    }
    const int height = settings.barHeightLines;
    for (int pass = 1; pass <= height; ++pass) lines.SendLine(state.printLine);
    lines.EndLine();
    lines.EndLine();
    steps.Check();
  }
}

}  // namespace keldo
