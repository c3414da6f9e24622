/*
 * Works out once what a run's settings fix for every row, so that building a row only adds it up.
 */
#include "row/row_builder.h"

namespace keldo {

// known_key_ is computed from commands_, so commands_ must stay declared before it in the class.
RowBuilder::RowBuilder(const Settings& settings, const Code39Options& code39,
                       const SymbolTable& symbols, BarcodeEncoder& encoder)
    : table_(symbols),
      encoder_(encoder),
      full_ascii_(code39.full_ascii),
      commands_(CommandSetOf(settings.printerType)),
      narrow_dots_(settings.narrowDots),
      margin_columns_(settings.marginColumns),
      dot_units_(static_cast<std::uint64_t>(DotUnits(settings.printerType))),
      margin_units_(static_cast<std::uint64_t>(settings.marginColumns) * kCellUnits),
      margin_bytes_(static_cast<std::uint64_t>(settings.marginColumns)),
      known_key_(BarcodeEncoder::KnownKey(settings.narrowDots, commands_)) {
  row_.layout = LayoutOf(settings);
  // While carrier_ is empty, Symbols() gives the datum's own bytes.
  if (code39.Any()) carrier_.emplace(code39);
}

}  // namespace keldo
