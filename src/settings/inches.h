#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace keldo {

// A length in inches, exact: numerator / denominator, in lowest terms.
struct Inches {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  bool operator==(const Inches&) const = default;
};

// The finest length that a setting in inches names, and the longest.
inline constexpr std::int64_t kFinestInchDenominator = 10'000;
inline constexpr std::int64_t kLongestInches = 1'000;

// A positive length as a label sheet gives it: whole inches ("2"), a decimal ("1.5", to four
// places), a fraction ("23/16") or whole inches and a fraction ("1-7/16", "1 7/16"), the
// fraction's denominator at most 10000, the length at most 1000 inches. Nothing when the text is
// none of these.
std::optional<Inches> ReadInches(std::string_view text);

}  // namespace keldo
