#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/run_error.h"
#include "printer/control_bytes.h"
#include "printer_commands/print_line.h"

namespace keldo {

// The text field's width in columns for a datum: the nearest integer (halves to even) to
// (L * 14 + 32) * narrowDots * 12 / 160 + marginColumns - narrowDots + 2, in single precision in
// that order. The dot count is held in 64 bits; a width beyond 16 bits ends the run with error 6.
// L is the datum's length in bytes, or the count of symbols its bars carry when the Code 39
// options make the two differ (symbols).
std::int16_t FieldWidth(std::int16_t narrowDots, std::int16_t marginColumns, std::size_t symbols);

// FieldWidth for file mode's many data. The width depends only on the datum's length, narrowDots
// and marginColumns, so it is kept by length (for the usual short data) while the other two stay
// the same. A width that ends the run is never kept.
class FieldWidthsByLength {
 public:
  std::int16_t Width(std::int16_t narrowDots, std::int16_t marginColumns, std::size_t length) {
    // The usual case inline: a length met before under the same settings.
    if (length < kLengths && widths_[length] != kUnknown && narrowDots == narrow_dots_ &&
        marginColumns == margin_columns_) {
      return static_cast<std::int16_t>(widths_[length]);
    }
    return WidthAnew(narrowDots, marginColumns, length);
  }

 private:
  std::int16_t WidthAnew(std::int16_t narrowDots, std::int16_t marginColumns, std::size_t length);

  static constexpr std::size_t kLengths = 64;
  static constexpr std::int32_t kUnknown = INT32_MIN;  // no 16-bit width

  std::int16_t narrow_dots_ = 0;
  std::int16_t margin_columns_ = 0;
  std::array<std::int32_t, kLengths> widths_ = MakeUnknown();

  static constexpr std::array<std::int32_t, kLengths> MakeUnknown() {
    std::array<std::int32_t, kLengths> widths{};
    widths.fill(kUnknown);
    return widths;
  }
};

// Ends the run with error 14: a text line past the string limit.
[[noreturn, gnu::cold]] void ThrowTextLineTooLong();

// Appends the datum right-aligned in fieldColumns columns; a datum longer than the field stands
// alone, uncut. Inline: file mode calls it once an item. This alone is for a datum of Code 39
// characters; any other goes through AppendTextField.
inline void AppendTextFieldOfSymbols(std::int16_t fieldColumns, std::string_view datum,
                                     PrintLine& textLine) {
  const std::int64_t pad =
      static_cast<std::int64_t>(fieldColumns) - static_cast<std::int64_t>(datum.size());
  const std::size_t blanks = pad > 0 ? static_cast<std::size_t>(pad) : 0;
  if (blanks + datum.size() > kStringLimit - textLine.size()) ThrowTextLineTooLong();
  textLine.append(blanks, ' ');
  textLine.append(datum);
}

// The text field of any datum: its control bytes are printed as blanks, so that data never steer
// the printer. Returns whether it held any.
inline bool AppendTextField(std::int16_t fieldColumns, std::string_view datum,
                            PrintLine& textLine) {
  AppendTextFieldOfSymbols(fieldColumns, datum, textLine);
  if (HoldsControlBytes(datum)) [[unlikely]] {
    BlankControlBytes(textLine.data() + (textLine.size() - datum.size()), datum.size());
    return true;
  }
  return false;
}

}  // namespace keldo
