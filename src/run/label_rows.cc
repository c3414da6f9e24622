/*
 * Settles once, at construction, which of the label pitch and the form length the rows can follow,
 * and turns the feeds that RowFeed works out into printer bytes. A length too short for a row is
 * warned about and dropped, so feed_ is built from what remains, or stays empty and nothing is
 * sent.
 */
#include "run/label_rows.h"

#include "printer_commands/command_set.h"
#include "row/row.h"
#include "run/run_warnings.h"

namespace keldo {

LabelRows::LabelRows(const RunState& state, Diagnostics& diagnostics) {
  const Settings& settings = state.settings;
  const int row_lines = FileRowLines(settings);
  std::optional<Inches> pitch = state.row_pitch;
  if (pitch && !HoldsRow(*pitch, row_lines)) {
    diagnostics.WarnAboutData(warning::PitchShorterThanRow(state.row_pitch_text, row_lines));
    pitch.reset();
  }
  // Checked after the pitch, since a dropped pitch leaves the row itself as the measure. The
  // fractions are cross-multiplied to stay in whole numbers: a form of 11/2 against a pitch of 4/1
  // compares 11 * 1 with 4 * 2 and holds.
  std::optional<Inches> form = state.page_length;
  if (form) {
    // A form holds at least one label, or one row.
    const bool holds =
        pitch ? form->numerator * pitch->denominator >= pitch->numerator * form->denominator
              : HoldsRow(*form, row_lines);
    if (!holds) {
      diagnostics.WarnAboutData(
          warning::FormShorterThanRow(state.page_length_text, row_lines, pitch.has_value()));
      form.reset();
    }
  }
  if (pitch || form) feed_.emplace(pitch, form, row_lines, CommandSetOf(settings.printerType));
}

void LabelRows::Send(const PaperFeed& feed, LineOutput& lines) {
  if (feed.lines == 0 && feed.fine_steps == 0) return;
  FeedBytes(feed, bytes_);
  lines.WriteCommand(bytes_);
}

}  // namespace keldo
