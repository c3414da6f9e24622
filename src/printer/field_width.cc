#include "printer/field_width.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/run_error.h"

namespace keldo {
namespace {

[[gnu::cold, gnu::noinline]] void ThrowWidthOverflow() {
  throw RunError(error::kOverflow, Step::kFieldWidth,
                 "text field width: beyond the range -32768 to 32767");
}

[[gnu::cold, gnu::noinline]] void ThrowTextLineTooLong() {
  throw RunError(error::kOutOfStringSpace, Step::kTextLineLength, "text line: longer than 16 MiB");
}

}  // namespace

std::int16_t FieldWidth(std::int16_t narrowDots, std::int16_t marginColumns, std::size_t symbols) {
  const auto length = static_cast<std::int64_t>(symbols);
  const std::int64_t dots = (length * 14 + 32) * narrowDots;
  const auto margin_less_narrow = static_cast<std::int16_t>(marginColumns - narrowDots);
  float width = static_cast<float>(dots);
  width = width * 12.0f;
  width = width / 160.0f;
  width = width + static_cast<float>(margin_less_narrow);
  width = width + 2.0f;
  const float rounded = std::nearbyint(width);
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) ThrowWidthOverflow();
  return static_cast<std::int16_t>(rounded);
}

std::int16_t FieldWidthsByLength::WidthAnew(std::int16_t narrowDots, std::int16_t marginColumns,
                                            std::size_t length) {
  if (narrowDots != narrow_dots_ || marginColumns != margin_columns_) {
    narrow_dots_ = narrowDots;
    margin_columns_ = marginColumns;
    widths_ = MakeUnknown();
  }
  if (length >= kLengths) return FieldWidth(narrowDots, marginColumns, length);
  std::int32_t& width = widths_[length];
  // FieldWidth throws before anything is kept.
  if (width == kUnknown) width = FieldWidth(narrowDots, marginColumns, length);
  return static_cast<std::int16_t>(width);
}

void AppendTextField(std::int16_t fieldColumns, std::string_view datum, PrintLine& textLine) {
  const std::int64_t pad =
      static_cast<std::int64_t>(fieldColumns) - static_cast<std::int64_t>(datum.size());
  const std::size_t added = (pad > 0 ? static_cast<std::size_t>(pad) : 0) + datum.size();
  if (added > kStringLimit - textLine.size()) ThrowTextLineTooLong();
  // The field grows in one step: its blanks, then the datum. An empty field adds nothing: a line
  // that holds nothing yet has no storage to point into.
  if (added == 0) return;
  char* const field = textLine.Extend(added);
  const std::size_t blanks = added - datum.size();
  std::memset(field, ' ', blanks);
  if (!datum.empty()) std::memcpy(field + blanks, datum.data(), datum.size());
}

}  // namespace keldo
