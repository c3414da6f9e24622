/*
 * Turns a length written as text into an exact reduced fraction, without floating point.
 * ReadInches picks the form by looking for a slash, takes the parts from the front of the text,
 * and refuses the whole text if anything is left over. Every result passes through Reduced, which
 * holds the limits.
 */
#include "settings/inches.h"

#include <numeric>

namespace keldo {
namespace {

// The digits at the front of text, taken; nothing when there are none or too many to matter.
std::optional<std::int64_t> TakeNumber(std::string_view& text) {
  std::size_t digits = 0;
  std::int64_t value = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    // Tested before the multiplication, so value stays below about a hundred million and the later
    // products fit easily in 64 bits. Leading zeros do not count towards this.
    if (value > kLongestInches * kFinestInchDenominator) return std::nullopt;
    value = value * 10 + (text[digits] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

std::optional<Inches> Reduced(std::int64_t numerator, std::int64_t denominator) {
  // The limit applies to the denominator as written: 20000/20000 is refused although it equals 1.
  if (numerator <= 0 || denominator <= 0 || denominator > kFinestInchDenominator) {
    return std::nullopt;
  }
  const std::int64_t common = std::gcd(numerator, denominator);
  const Inches inches{numerator / common, denominator / common};
  // Multiplying instead of dividing keeps the comparison exact.
  if (inches.numerator > kLongestInches * inches.denominator) return std::nullopt;
  return inches;
}

// "N/D" at the front of text.
std::optional<Inches> TakeFraction(std::string_view& text) {
  const auto numerator = TakeNumber(text);
  if (!numerator || text.empty() || text.front() != '/') return std::nullopt;
  text.remove_prefix(1);
  const auto denominator = TakeNumber(text);
  if (!denominator) return std::nullopt;
  return Reduced(*numerator, *denominator);
}

}  // namespace

std::optional<Inches> ReadInches(std::string_view text) {
  if (text.find('/') != std::string_view::npos) {
    // Whole inches and a fraction, or a fraction alone.
    const std::size_t gap = text.find_first_of("- ");
    std::int64_t whole = 0;
    if (gap != std::string_view::npos) {
      std::string_view front = text.substr(0, gap);
      const auto number = TakeNumber(front);
      // The part before the gap must be digits alone.
      if (!number || !front.empty()) return std::nullopt;
      whole = *number;
      text.remove_prefix(gap + 1);
    }
    const auto fraction = TakeFraction(text);
    if (!fraction || !text.empty()) return std::nullopt;
    // "1-7/16" becomes 1 * 16 + 7 over 16, which is 23/16.
    return Reduced(whole * fraction->denominator + fraction->numerator, fraction->denominator);
  }
  std::int64_t whole = 0;
  // A leading point leaves whole at 0, so ".5" gives 1/2.
  if (!text.empty() && text.front() != '.') {
    const auto number = TakeNumber(text);
    if (!number) return std::nullopt;
    whole = *number;
  }
  std::int64_t numerator = whole;
  std::int64_t denominator = 1;
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    while (!text.empty() && text.back() == '0') text.remove_suffix(1);  // 1.50 is 1.5
    for (; !text.empty() && text.front() >= '0' && text.front() <= '9'; text.remove_prefix(1)) {
      // A fifth decimal place is refused; trailing zeros are already gone and use up none.
      // "1.4375" reaches 14375/10000 and is reduced to 23/16.
      if (denominator == kFinestInchDenominator) return std::nullopt;
      numerator = numerator * 10 + (text.front() - '0');
      denominator *= 10;
    }
  }
  if (!text.empty()) return std::nullopt;
  // Empty text and a lone point arrive here as 0/1 and are refused as not positive.
  return Reduced(numerator, denominator);
}

}  // namespace keldo
