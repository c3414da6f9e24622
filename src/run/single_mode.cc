#include "run/single_mode.h"

#include <optional>
#include <string_view>

#include "barcode/code39_options.h"
#include "row/row.h"
#include "row/row_builder.h"
#include "row/row_output.h"
#include "run/left_out_bytes.h"
#include "run/run_warnings.h"

namespace keldo {
namespace {

// The warnings about the datum, in the order of file mode's. blanked: its text field printed
// control bytes as blanks.
void WarnAboutDatum(const RunState& state, std::string_view datum, bool blanked,
                    Diagnostics& diagnostics) {
  const Code39Options& code39 = state.code39;
  if (datum.empty()) diagnostics.WarnAboutData(warning::NoData({}));
  if (const LeftOutBytes left_out(state.symbols, code39); left_out.LeavesOut(datum)) {
    diagnostics.WarnAboutData(left_out.WarningAbout(datum, {}));
  }
  if (!code39.full_ascii && HoldsStartStop(datum)) {
    diagnostics.WarnAboutData(warning::StartStopInDatum({}, datum));
  }
  if (blanked && LayoutOf(state.settings).text_line) {
    diagnostics.WarnAboutData(warning::ControlBytesInText({}, datum));
  }
}

}  // namespace

void PrintSingleBarcode(RunState& state, LineOutput& lines, StepBoundary& steps,
                        Diagnostics& diagnostics) {
  const Settings& settings = state.settings;
  if (PrintsNothingScannable(settings)) {
    diagnostics.WarnAboutData(warning::NothingScannable(settings));
  }
  const std::string_view datum = settings.barcodeData;
  RowBuilder builder(settings, state.code39, state.symbols, state.encoder);
  builder.Start();
  builder.Take(datum);
  // The text line goes to the printer before the bars are drawn: a failure in drawing them
  // comes after it.
  const bool blanked = builder.AddText(/*known=*/false);
  SendTextLine(builder.Built(), lines);
  steps.Check();

  WarnAboutDatum(state, datum, blanked, diagnostics);
  builder.AddMargin();
  builder.DrawBars();
  Row& row = builder.Built();
  if (WiderThan(row.width, CarriageUnits(state.carriage_inches))) {
    diagnostics.WarnAboutData(
        warning::WiderThanCarriage({}, row.width, state.carriage_inches, std::nullopt));
  }
  steps.Check();
  SendBarLines(row, lines);
  lines.EndLine();
}

}  // namespace keldo
