#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace keldo {

// The settings that steer a print run, at their initial values.
struct Settings {
  std::int16_t printerType = 0;  // 0 selects PC-PR; every other value ESC/P (CommandSetOf)
  std::int16_t barHeightLines = 3;
  std::int16_t narrowDots = 2;
  std::int16_t showDigits = 1;  // exactly 1 prints the text line
  std::int16_t marginColumns = 6;
  std::int16_t codesPerRow = 0;  // 0: computed by file mode (RowCount)
  std::string barcodeData;       // switch mode's datum (D); file mode reads its own
  std::string dataFileName;
};

// Eleven slots of option switches: 0 to 9 from the command line, all eleven from a data file's
// parameter lines.
inline constexpr int kParameterSlots = 11;
using ParameterList = std::array<std::string, kParameterSlots>;
// The line of the data file that each slot came from.
using SlotLines = std::array<std::size_t, kParameterSlots>;

}  // namespace keldo
