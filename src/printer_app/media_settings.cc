/*
 * Translates a job's medium into the label pitch or page length settings of its child process. A
 * listed medium gives the values of its table entry; any other size has its length turned into an
 * exact fraction of an inch.
 */
#include "printer_app/media_settings.h"

#include <numeric>

namespace keldo {
namespace {

// Hundredths of millimetres in an inch: a length PAPPL holds is this fraction of inches, exactly.
constexpr int kHundredthsMmPerInch = 2540;

// Reduced by the greatest common divisor: 3810 shares 1270 with 2540 and gives 3/2, while 7620
// gives plain 3.
std::string InchesOf(int length) {
  const int common = std::gcd(length, kHundredthsMmPerInch);
  const int numerator = length / common;
  const int denominator = kHundredthsMmPerInch / common;
  if (denominator == 1) return std::to_string(numerator);
  return std::to_string(numerator) + "/" + std::to_string(denominator);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> MediaSettingsOf(std::string_view size_name,
                                                                 int length,
                                                                 std::string_view type) {
  std::vector<std::pair<std::string, std::string>> settings;
  for (const Medium& medium : kMedia) {
    if (size_name != medium.name) continue;
    if (medium.row_pitch != nullptr) settings.emplace_back("KELDO_ROW_PITCH", medium.row_pitch);
    if (medium.page_length != nullptr) {
      settings.emplace_back("KELDO_PAGE_LENGTH", medium.page_length);
    }
    // Returns even when nothing was set: A4 must not fall through and get a page length from its
    // size.
    return settings;
  }
  // A length of zero or less sets nothing.
  if (length <= 0) return settings;
  settings.emplace_back(type == kLabelMediaType ? "KELDO_ROW_PITCH" : "KELDO_PAGE_LENGTH",
                        InchesOf(length));
  return settings;
}

}  // namespace keldo
