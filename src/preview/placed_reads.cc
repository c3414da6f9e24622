#include "preview/placed_reads.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace keldo::preview {
namespace {

// One reading for every stretch of ink where the decoder saw it: barcodes of the same text that
// quiet zones keep apart are one reading each.
std::vector<ReadBarcode> Apart(const std::vector<ReadBarcode>& reads,
                               const std::vector<Bar>& bars) {
  std::vector<ReadBarcode> apart;
  for (const ReadBarcode& read : reads) {
    if (read.seen_at.empty() || bars.empty()) {
      apart.push_back(read);
      continue;
    }
    const std::size_t first = apart.size();
    for (const int x : read.seen_at) {
      const Bar ink = CrowdAround(bars, x, x);
      auto same = std::find_if(apart.begin() + static_cast<std::ptrdiff_t>(first), apart.end(),
                               [&](const ReadBarcode& part) {
                                 return CrowdAround(bars, part.left, part.right).left == ink.left;
                               });
      if (same == apart.end()) {
        ReadBarcode part = read;
        part.left = part.right = x;
        part.seen_at.clear();
        apart.push_back(std::move(part));
      } else {
        same->left = std::min(same->left, x);
        same->right = std::max(same->right, x);
      }
    }
  }
  return apart;
}

// Adds a read, set on the bars `where`, to `reads` unless it is there already.
void AddOnce(ReadBarcode read, const Bar& where, std::vector<ReadBarcode>& reads) {
  read.left = where.left;
  read.right = where.right;
  const bool again = std::any_of(reads.begin(), reads.end(), [&read](const ReadBarcode& seen) {
    return seen.left == read.left;
  });
  if (!again) reads.push_back(std::move(read));
}

}  // namespace

PlacedReads Place(const std::vector<ReadBarcode>& reads, const std::vector<Bar>& bars,
                  int carriage_edge) {
  PlacedReads result;
  for (const ReadBarcode& read : Apart(reads, bars)) {
    if (const auto where = PlaceBarcode(bars, read.symbols, read.left, read.right, carriage_edge)) {
      AddOnce(read, *where, result.placed);
    } else if (const auto cut = PlaceBarcode(bars, read.symbols, read.left, read.right)) {
      AddOnce(read, *cut, result.at_carriage_edge);
    } else {
      result.crowded.push_back(read);
    }
  }
  return result;
}

}  // namespace keldo::preview
