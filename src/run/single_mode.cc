#include "run/single_mode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "barcode/code39_encoder.h"
#include "barcode/code39_symbols.h"
#include "printer/field_width.h"
#include "printer_commands/command_set.h"
#include "printer_commands/graphics.h"
#include "run/left_out_bytes.h"
#include "run/line_width.h"
#include "run/run_warnings.h"

namespace keldo {

void PrintSingleBarcode(RunState& state, LineOutput& lines, StepBoundary& steps,
                        Diagnostics& diagnostics) {
  Settings& settings = state.settings;
  const Code39Options& code39 = state.code39;
  if (PrintsNothingScannable(settings)) {
    diagnostics.WarnAboutData(warning::NothingScannable(settings));
  }
  const std::string_view datum = settings.barcodeData;
  const std::int16_t field_columns =
      FieldWidth(settings.narrowDots, settings.marginColumns,
                 code39.Any() ? CountCarriedSymbols(datum, code39) : datum.size());
  state.textLine.clear();
  const bool blanked = AppendTextField(field_columns, datum, state.textLine);
  if (settings.showDigits == 1) lines.SendLine(state.textLine);
  steps.Check();

  if (datum.empty()) diagnostics.WarnAboutData(warning::NoData(""));
  if (const LeftOutBytes left_out(state.symbols, code39); left_out.LeavesOut(datum)) {
    diagnostics.WarnAboutData(left_out.Warning(datum, ""));
  }
  if (!code39.full_ascii && HoldsStartStop(datum)) {
    diagnostics.WarnAboutData(warning::StartStopInDatum("", datum));
  }
  // In the order of file mode's warnings about a datum.
  if (blanked && settings.showDigits == 1) {
    diagnostics.WarnAboutData(warning::ControlBytesInText("", datum));
  }
  state.printLine.clear();
  AppendBlanks(settings.marginColumns, state.printLine);
  state.encoder.EncodeData(state.symbols, datum, settings.narrowDots,
                           CommandSetOf(settings.printerType), state.printLine, code39);
  // Only the lines that are printed.
  const RowWidth width{
      settings.barHeightLines < 1 ? 0 : LineUnits(state.printLine, settings.printerType),
      settings.showDigits == 1 ? state.textLine.size() * kCellUnits : 0};
  if (WiderThan(width, CarriageUnits(state.carriage_inches))) {
    diagnostics.WarnAboutData(
        warning::WiderThanCarriage("", width, state.carriage_inches, std::nullopt));
  }
  steps.Check();
  lines.SendLine(state.printLine, settings.barHeightLines);  // the same line, unchanged
  lines.EndLine();
}

}  // namespace keldo
