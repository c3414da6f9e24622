/*
 * Checks the three CSV settings and turns them into CsvOptions, and reads the count held in a
 * record's field. Both paths share AllDigits and DigitsValue, so digits mean the same in a setting
 * and in a field. A bad setting throws, while a bad field is reported by its return value.
 */
#include "settings/csv_options.h"

#include <string>

#include "platform/run_error.h"
#include "platform/safe_text.h"

namespace keldo {
namespace {

// Column numbers and counts are short: more digits than this are no number keldo takes.
constexpr std::size_t kMostDigits = 9;

// False for empty text, so an unset setting falls through to the name branch and leaves an empty
// name, which means not given.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The value of digits, or kMostDigits' worth when there are more (a value past every limit).
std::size_t DigitsValue(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  // Leading zeros are gone by now: "0000000012" is 12, not a ten-digit overflow.
  if (digits.size() > kMostDigits) return 1'000'000'000;
  std::size_t value = 0;
  for (const char c : digits) value = value * 10 + static_cast<std::size_t>(c - '0');
  return value;
}

[[noreturn]] void Unusable(std::string_view name, std::string_view value, std::string_view why) {
  throw RunError(error::kDeviceUnavailable, Step::kCsvSetting,
                 std::string(name) + "=" + SafeText(value) + ": " + std::string(why));
}

}  // namespace

CsvOptions ReadCsvOptions(std::string_view column, std::string_view header,
                          std::string_view count) {
  CsvOptions options;
  if (AllDigits(column)) {
    options.column.number = DigitsValue(column);
    // 0 is taken, as it marks a column without a number; the upper bound catches the overflow
    // value of DigitsValue.
    if (options.column.number == 0 || options.column.number >= 1'000'000'000) {
      Unusable("KELDO_CSV_COLUMN", column, "columns are numbered from 1");
    }
  } else {
    options.column.name = column;
  }
  if (header == "1") {
    options.header = true;
  } else if (!header.empty() && header != "0") {
    Unusable("KELDO_CSV_HEADER", header, "names no header choice (1: the first record is one)");
  }
  if (AllDigits(count)) {
    const std::size_t copies = DigitsValue(count);
    if (copies > kMostCopies) Unusable("KELDO_CSV_COUNT", count, "a count is from 0 to 9999");
    options.copies = static_cast<int>(copies);
  } else {
    options.count.name = count;
  }
  return options;
}

int CountOfField(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  // An empty field means one label, so -1 is left for text such as "2.5" or "10000".
  if (field.empty()) return 1;
  if (!AllDigits(field)) return -1;
  const std::size_t count = DigitsValue(field);
  return count <= kMostCopies ? static_cast<int>(count) : -1;
}

}  // namespace keldo
