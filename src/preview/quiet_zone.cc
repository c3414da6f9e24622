/*
 * Turns one row of pixels into bars and judges by the paper between them where a Code 39 reading
 * stands. BarsOf makes the list that the other two functions take, and both rely on its
 * left-to-right order. PlaceBarcode looks for a run with exactly the reading's number of bars and
 * enough paper on both sides; CrowdAround gives the whole stretch of ink around a position,
 * whatever its number of bars.
 */
#include "preview/quiet_zone.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>

#include "preview/raster.h"

namespace keldo::preview {

// Both ends of a bar are inclusive: ink at pixels 3 to 5 gives {3, 5}, so a width is right - left
// + 1.
std::vector<Bar> BarsOf(const std::uint8_t* row, int width) {
  std::vector<Bar> bars;
  for (int x = 0; x < width; ++x) {
    if (row[x] != kInk) continue;
    const int start = x;
    while (x + 1 < width && row[x + 1] == kInk) ++x;
    bars.push_back({start, x});
  }
  return bars;
}

std::optional<Bar> PlaceBarcode(const std::vector<Bar>& bars, int symbols, int left, int right,
                                int paper_end) {
  // Five bars a character, with the start and stop characters added: 3 symbols take 25 bars. A
  // negative `symbols` may wrap here, but is turned away before the count is used.
  const std::size_t count = 5 * (static_cast<std::size_t>(symbols) + 2);
  if (symbols < 0 || count > bars.size()) return std::nullopt;
  // No quiet zone is wider than ten of the row's widest bar: runs of bars further from the
  // reading are not looked at.
  int widest = 0;
  for (const Bar& bar : bars) widest = std::max(widest, bar.right - bar.left + 1);
  const int reach = kQuietZoneNarrows * widest;
  std::optional<Bar> best;
  int best_distance = INT_MAX;
  for (std::size_t first = 0; first + count <= bars.size(); ++first) {
    const Bar& head = bars[first];
    const Bar& tail = bars[first + count - 1];
    if (head.left - right > reach) break;  // every later run lies further right
    if (left - tail.right > reach) continue;
    int narrow = INT_MAX;
    for (std::size_t i = first; i < first + count; ++i) {
      narrow = std::min(narrow, bars[i].right - bars[i].left + 1);
    }
    const int quiet = kQuietZoneNarrows * narrow;
    // A decoder may place a reading on the paper just past its last bar, never further than
    // the quiet zone.
    const int distance = std::max({0, head.left - right, left - tail.right});
    // At equal distance the leftmost run stays.
    if (distance > quiet || distance >= best_distance) continue;
    // The row's left edge sets no limit on the paper before the first bar.
    const int paper_before = first == 0 ? INT_MAX : head.left - bars[first - 1].right - 1;
    const int next_ink = first + count == bars.size() ? paper_end : bars[first + count].left;
    const int paper_after = next_ink == INT_MAX ? INT_MAX : next_ink - tail.right - 1;
    // With a narrowest bar of 2 pixels, 20 must be blank: after a bar ending at 99, ink at 120
    // passes and at 119 fails.
    if (paper_before < quiet || paper_after < quiet) continue;
    best = Bar{head.left, tail.right};
    best_distance = distance;
  }
  return best;
}

Bar CrowdAround(const std::vector<Bar>& bars, int left, int right) {
  if (bars.empty()) return {left, right};
  auto width = [&bars](std::size_t i) { return bars[i].right - bars[i].left + 1; };
  std::size_t first = bars.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (bars[i].right < left || bars[i].left > right) continue;
    first = std::min(first, i);
    last = i;
  }
  if (first == bars.size()) {  // on the paper beside the bars: the nearest bar
    first = 0;
    for (std::size_t i = 1; i < bars.size(); ++i) {
      const auto distance = [&](std::size_t j) {
        return std::max(bars[j].left - right, left - bars[j].right);
      };
      if (distance(i) < distance(first)) first = i;
    }
    last = first;
  }
  int narrow = INT_MAX;
  for (std::size_t i = first; i <= last; ++i) narrow = std::min(narrow, width(i));
  // Each bar taken in bares a new gap and may lower `narrow`, so both sides are tried until
  // neither grows.
  for (bool grew = true; grew;) {
    grew = false;
    if (first > 0 && bars[first].left - bars[first - 1].right - 1 < kQuietZoneNarrows * narrow) {
      narrow = std::min(narrow, width(--first));
      grew = true;
    }
    if (last + 1 < bars.size() &&
        bars[last + 1].left - bars[last].right - 1 < kQuietZoneNarrows * narrow) {
      narrow = std::min(narrow, width(++last));
      grew = true;
    }
  }
  return {bars[first].left, bars[last].right};
}

}  // namespace keldo::preview
