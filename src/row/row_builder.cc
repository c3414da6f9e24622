#include "row/row_builder.h"

namespace keldo {

RowBuilder::RowBuilder(const Settings& settings, const Code39Options& code39,
                       const SymbolTable& symbols, BarcodeEncoder& encoder)
    : symbols_(symbols),
      encoder_(encoder),
      code39_(code39),
      counts_symbols_(code39.Any()),
      commands_(CommandSetOf(settings.printerType)),
      narrow_dots_(settings.narrowDots),
      margin_columns_(settings.marginColumns),
      dot_units_(static_cast<std::uint64_t>(DotUnits(settings.printerType))) {
  row_.layout = LayoutOf(settings);
}

}  // namespace keldo
