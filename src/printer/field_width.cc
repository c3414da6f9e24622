/*
 * Works out the text field's width and remembers it for short data. The inline Width calls
 * WidthAnew only on a miss, which fills the slot for that length.
 */
#include "printer/field_width.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/run_error.h"

namespace keldo {
namespace {

[[gnu::cold, gnu::noinline]] void ThrowWidthOverflow() {
  throw RunError(error::kOverflow, Step::kFieldWidth,
                 "text field width: beyond the range -32768 to 32767");
}

}  // namespace

std::int16_t FieldWidth(std::int16_t narrowDots, std::int16_t marginColumns, std::size_t symbols) {
  const auto length = static_cast<std::int64_t>(symbols);
  // For 2 narrow dots, margin 4 and 10 symbols: 172 * 2 = 344 dots, 25.8 after the scaling, 29.8
  // with the margin terms, so 30 columns.
  const std::int64_t dots = (length * 14 + 32) * narrowDots;
  const auto margin_less_narrow = static_cast<std::int16_t>(marginColumns - narrowDots);
  float width = static_cast<float>(dots);
  width = width * 12.0f;
  width = width / 160.0f;
  width = width + static_cast<float>(margin_less_narrow);
  width = width + 2.0f;
  const float rounded = std::nearbyint(width);
  // Tested before the cast, because converting a float outside the 16-bit range is undefined.
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) ThrowWidthOverflow();
  return static_cast<std::int16_t>(rounded);
}

std::int16_t FieldWidthsByLength::WidthAnew(std::int16_t narrowDots, std::int16_t marginColumns,
                                            std::size_t length) {
  if (narrowDots != narrow_dots_ || marginColumns != margin_columns_) {
    narrow_dots_ = narrowDots;
    margin_columns_ = marginColumns;
    // Kept widths hold for one pair of settings only, so a change of either forgets them all.
    widths_ = MakeUnknown();
  }
  if (length >= kLengths) return FieldWidth(narrowDots, marginColumns, length);
  std::int32_t& width = widths_[length];
  // FieldWidth throws before anything is kept.
  if (width == kUnknown) width = FieldWidth(narrowDots, marginColumns, length);
  return static_cast<std::int16_t>(width);
}

void ThrowTextLineTooLong() {
  throw RunError(error::kOutOfStringSpace, Step::kTextLineLength, LongerThanTheLimit("text line"));
}

}  // namespace keldo
