/*
 * Puts the two row warnings into words once AfterRow has found a row that needs one. The
 * constructor works out both limits, so later changes to the settings or the carriage do not move
 * them.
 */
#include "run/row_warnings.h"

#include <utility>

namespace keldo {

RowWarnings::RowWarnings(const RunState& state, std::string file)
    : file_(std::move(file)),
      quiet_zone_margin_(QuietZoneMargin(state.settings)),
      carriage_units_(CarriageUnits(state.carriage_inches)) {}

void RowWarnings::WarnAboutQuietZone(std::size_t number, Diagnostics& diagnostics) {
  diagnostics.WarnAboutData(warning::QuietZone(RowPlace(number), *quiet_zone_margin_));
  // Emptied only after the text above has used it; AfterRow then skips the test for later rows.
  quiet_zone_margin_.reset();
}

void RowWarnings::WarnAboutCarriage(const RunState& state, std::size_t number, const Row& row,
                                    Diagnostics& diagnostics) {
  const auto margin_units = static_cast<std::uint64_t>(state.settings.marginColumns) * kCellUnits;
  diagnostics.WarnAboutData(warning::WiderThanCarriage(
      RowPlace(number), row.width, state.carriage_inches,
      BarcodesThatFit(row.width, row.barcodes, margin_units, state.carriage_inches)));
  carriage_warned_ = true;
}

}  // namespace keldo
