#pragma once

#include "settings/settings.h"

namespace keldo {

// Sets codesPerRow to the greatest integer not above
// q = 8 / (narrowDots + (marginColumns / 8 + (-1))), in single precision in exactly that order.
// A divisor of exactly 0 ends the run with error 11.
void ComputeRowCount(Settings& settings);

}  // namespace keldo
