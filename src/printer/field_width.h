#pragma once

#include <string>
#include <string_view>

#include "settings/settings.h"

namespace keldo {

// Sets fieldColumns for the current barcodeData: the nearest integer (halves to even) to
// (L * 14 + 32) * narrowDots * 12 / 160 + marginColumns - narrowDots + 2, in single precision in
// that order. The dot count is held in 64 bits; a width beyond 16 bits ends the run with error 6.
void ComputeFieldWidth(Settings& settings);

// Appends the datum right-aligned in fieldColumns columns; a datum longer than the field stands
// alone, uncut.
void AppendTextField(const Settings& settings, std::string_view datum, std::string& textLine);

}  // namespace keldo
