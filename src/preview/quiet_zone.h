#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

namespace keldo::preview {

// Code 39 asks for a quiet zone of ten narrow elements on each side of a barcode.
inline constexpr int kQuietZoneNarrows = 10;

// A run of ink across one pixel row, its first and last pixels.
struct Bar {
  int left = 0;
  int right = 0;
};

// The bars of a pixel row of `width` pixels (0 is ink), left to right.
std::vector<Bar> BarsOf(const std::uint8_t* row, int width);

// Where a barcode of `symbols` data symbols (start and stop besides, five bars each) that a
// decoder placed at pixels [left, right] lies among the bars of a row: from its first bar to its
// last, when those bars have paper of ten times the narrowest of them, or the page's edge (blank
// paper beyond), on both sides. None when no such run of bars lies there, so
// that neither decoder counts a barcode a scanner would not read: one printed closer to another
// than its quiet zone. `paper_end` is the first pixel on the right that is no paper (the
// carriage's edge, past which nothing is printed); INT_MAX when the paper runs on past the row.
std::optional<Bar> PlaceBarcode(const std::vector<Bar>& bars, int symbols, int left, int right,
                                int paper_end = INT_MAX);

// The ink around a reading that has no quiet zone, from the bars it overlaps (else the nearest)
// on to each side while the paper between bars is narrower than ten of the narrowest of them:
// barcodes printed too close together, as one.
Bar CrowdAround(const std::vector<Bar>& bars, int left, int right);

}  // namespace keldo::preview
