#include "printer/row_count.h"

#include <cmath>
#include <string>

#include "platform/run_error.h"

namespace keldo {

std::int16_t RowCount(std::int16_t narrowDots, std::int16_t marginColumns) {
  float divisor = static_cast<float>(marginColumns) / 8.0f;
  divisor = divisor + (-1.0f);
  divisor = static_cast<float>(narrowDots) + divisor;
  // Tested before dividing: a division by zero is reported, never trapped or turned into inf.
  if (divisor == 0.0f) {
    throw RunError(error::kDivisionByZero, Step::kRowCount,
                   "barcodes per row (R0): N" + std::to_string(narrowDots) + " and K" +
                       std::to_string(marginColumns) + " make N + K/8 - 1 zero");
  }
  const float q = 8.0f / divisor;
  // |q| is at most 64: the divisor's steps are eighths, exact in single precision.
  return static_cast<std::int16_t>(std::floor(q));
}

}  // namespace keldo
