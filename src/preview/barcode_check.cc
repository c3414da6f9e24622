#include "preview/barcode_check.h"

#include <algorithm>
#include <bit>

#include "preview/zxing_reader.h"

namespace keldo::preview {
namespace {

bool Overlap(const CheckedBarcode& a, const CheckedBarcode& b) {
  return a.x <= b.right && b.x <= a.right;
}

// Whether `barcode`, at the top of a page, is the rest of one read at the bottom of the page
// before: the same text across the same pixels.
bool Continues(const CheckedBarcode& barcode, const std::vector<CheckedBarcode>& above) {
  return std::any_of(above.begin(), above.end(), [&barcode](const CheckedBarcode& part) {
    return part.data() == barcode.data() && Overlap(part, barcode);
  });
}

}  // namespace

std::vector<Band> BarBands(const Page& page, int raster_height) {
  std::vector<Band> rows;
  for (const DotColumns& run : page.columns) {
    // From the top pin that prints to the bottom one (bit 23 is the top pin).
    const int line = run.y / kPinHeight;
    const int top = line + std::countl_zero(run.dots << (32 - kPinsPerColumn));
    const int bottom = line + kPinsPerColumn - std::countr_zero(run.dots);
    rows.push_back({top, std::min(bottom, raster_height)});
  }
  std::sort(rows.begin(), rows.end(), [](const Band& a, const Band& b) { return a.top < b.top; });
  std::vector<Band> bands;
  for (const Band& row : rows) {
    if (row.top >= row.bottom) continue;
    if (!bands.empty() && row.top <= bands.back().bottom) {
      bands.back().bottom = std::max(bands.back().bottom, row.bottom);
    } else {
      bands.push_back(row);
    }
  }
  return bands;
}

std::vector<CheckedBarcode> PairReads(const std::vector<ReadBarcode>& zbar,
                                      const std::vector<ReadBarcode>& zxing, int top) {
  std::vector<CheckedBarcode> pairs;
  std::vector<bool> taken(zxing.size(), false);
  for (const ReadBarcode& read : zbar) {
    CheckedBarcode pair{read.data, std::nullopt, read.left, read.right, top};
    for (std::size_t i = 0; i < zxing.size(); ++i) {
      if (taken[i] || !(read.left <= zxing[i].right && zxing[i].left <= read.right)) continue;
      taken[i] = true;
      pair.zxing = zxing[i].data;
      pair.x = std::min(pair.x, zxing[i].left);
      pair.right = std::max(pair.right, zxing[i].right);
      break;
    }
    pairs.push_back(pair);
  }
  for (std::size_t i = 0; i < zxing.size(); ++i) {
    if (!taken[i])
      pairs.push_back({std::nullopt, zxing[i].data, zxing[i].left, zxing[i].right, top});
  }
  std::sort(pairs.begin(), pairs.end(),
            [](const CheckedBarcode& a, const CheckedBarcode& b) { return a.x < b.x; });
  return pairs;
}

PageReads PageDecoder::Read(const Page& page, const Raster& raster) {
  PageReads reads;
  std::vector<CheckedBarcode> at_bottom;
  for (const Band& band : BarBands(page, raster.height)) {
    for (const CheckedBarcode& barcode :
         PairReads(zbar_.Read(raster, band), ReadWithZxing(raster, band), band.top)) {
      if (band.bottom == raster.height) at_bottom.push_back(barcode);
      const bool continued = band.top == 0 && Continues(barcode, at_bottom_);
      (continued ? reads.continued : reads.barcodes).push_back(barcode);
    }
  }
  at_bottom_ = std::move(at_bottom);
  return reads;
}

}  // namespace keldo::preview
