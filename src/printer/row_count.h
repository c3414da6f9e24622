#pragma once

#include <cstdint>

namespace keldo {

// The count of barcodes per row that file mode computes when codesPerRow is 0: the greatest
// integer not above q = 8 / (narrowDots + (marginColumns / 8 + (-1))), in single precision in
// exactly that order. A divisor of exactly 0 ends the run with error 11.
std::int16_t RowCount(std::int16_t narrowDots, std::int16_t marginColumns);

}  // namespace keldo
