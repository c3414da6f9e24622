#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/diagnostics.h"
#include "run/line_width.h"
#include "run/run_state.h"
#include "run/run_warnings.h"

namespace keldo {

// The warnings about file mode's rows, each once a run: barcodes side by side without a quiet
// zone, and a row wider than the carriage. Decided for the run's settings once the data file's
// header has been applied; each row is looked at when its lines are built, before it is sent.
// The measuring is inline and the warnings out of line, so that a row costs a few instructions.
class RowWarnings {
 public:
  // file: the data file's name as a diagnostic shows it.
  RowWarnings(const RunState& state, std::string file);

  // The row just built: its number, barcodes, and whether each of them was copied from kept
  // symbols.
  void AfterRow(const RunState& state, std::size_t row, int barcodes, bool uniform,
                Diagnostics& diagnostics) {
    if (quiet_zone_margin_ && barcodes > 1) [[unlikely]] {
      WarnAboutQuietZone(row, diagnostics);
    }
    if (carriage_warned_) return;
    if (!bar_width_) [[unlikely]] {
      bar_width_.emplace(state.settings, state.symbols);  // N is not negative by now
    }
    const Settings& settings = state.settings;
    const auto margin = static_cast<std::size_t>(settings.marginColumns);
    // Only the lines that are printed.
    const RowWidth width{
        settings.barHeightLines < 1
            ? 0
            : bar_width_->Units(state.printLine, margin * static_cast<std::size_t>(barcodes + 1),
                                uniform),
        settings.showDigits == 1 ? state.textLine.size() * kCellUnits : 0};
    if (WiderThan(width, carriage_units_)) [[unlikely]] {
      WarnAboutCarriage(state, row, barcodes, width, diagnostics);
    }
  }

 private:
  [[gnu::cold]] void WarnAboutQuietZone(std::size_t row, Diagnostics& diagnostics);
  [[gnu::cold]] void WarnAboutCarriage(const RunState& state, std::size_t row, int barcodes,
                                       RowWidth width, Diagnostics& diagnostics);
  std::string Row(std::size_t row) const { return file_ + ": row " + std::to_string(row); }

  std::string file_;
  std::optional<int> quiet_zone_margin_;  // until warned
  bool carriage_warned_ = false;
  std::uint64_t carriage_units_;
  std::optional<BarLineWidth> bar_width_;  // made at the first row
};

}  // namespace keldo
