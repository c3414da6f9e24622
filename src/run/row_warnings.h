#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/diagnostics.h"
#include "platform/warning.h"
#include "row/row.h"
#include "run/run_state.h"
#include "run/run_warnings.h"

namespace keldo {

// The warnings about file mode's rows, each once a run: barcodes side by side without a quiet
// zone, and a row wider than the carriage. Decided for the run's settings once the data file's
// header has been applied; each row is looked at when it is built, before it is sent. The test
// is inline and the warnings out of line, so that a row costs a few instructions.
class RowWarnings {
 public:
  // file: the data file's name as a diagnostic shows it.
  RowWarnings(const RunState& state, std::string file);

  // The row just built, and its number.
  void AfterRow(const RunState& state, std::size_t number, const Row& row,
                Diagnostics& diagnostics) {
    if (quiet_zone_margin_ && row.barcodes > 1) [[unlikely]] {
      WarnAboutQuietZone(number, diagnostics);
    }
    if (!carriage_warned_ && WiderThan(row.width, carriage_units_)) [[unlikely]] {
      WarnAboutCarriage(state, number, row, diagnostics);
    }
  }

 private:
  [[gnu::cold]] void WarnAboutQuietZone(std::size_t number, Diagnostics& diagnostics);
  [[gnu::cold]] void WarnAboutCarriage(const RunState& state, std::size_t number, const Row& row,
                                       Diagnostics& diagnostics);
  WarningPlace RowPlace(std::size_t number) const {
    WarningPlace place;
    place.file = file_;
    place.row = number;
    return place;
  }

  std::string file_;
  std::optional<int> quiet_zone_margin_;  // until warned
  bool carriage_warned_ = false;
  std::uint64_t carriage_units_;
};

}  // namespace keldo
