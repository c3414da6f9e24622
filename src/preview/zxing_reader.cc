#include "preview/zxing_reader.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

namespace keldo::preview {
namespace {

// The rows of a band that ZXing is shown, from its middle: it accepts a reading that two rows
// agree on, and the bars run through all of them.
constexpr int kRowsShown = 8;

// A white gap this wide or wider may stand before a barcode: Code 39 asks for ten narrow elements,
// and keldo's narrowest is one dot.
constexpr int kQuietDots = 10;

// Where to look next on `row`, at or right of `from`: inside the next white gap of kQuietDots, that
// many dots before the ink after it; `width` when there is none.
int InkAfterQuietZone(const std::uint8_t* row, int width, int from) {
  for (int white = 0; from < width; ++from) {
    if (row[from] != kInk) {
      ++white;
    } else if (white >= kQuietDots) {
      return from - kQuietDots;
    } else {
      white = 0;
    }
  }
  return width;
}

}  // namespace

std::vector<ReadBarcode> ReadWithZxing(const Raster& raster, const Band& band,
                                       const Code39Options& options) {
  // The page is black on white with nothing between: a fixed threshold, no rotation, no
  // downscaling and no extra effort are all it needs.
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::Code39)
      .setTryHarder(false)
      .setTryRotate(false)
      .setTryDownscale(false)
      .setBinarizer(ZXing::Binarizer::FixedThreshold)
      .setTryCode39ExtendedMode(options.full_ascii)
      .setValidateCode39CheckSum(options.check_mod43);
  // ZXing reads the first barcode along a row: the rest of the band, right of each one read, is
  // read again. Where it reads nothing (a barcode it cannot read stops it), it looks again from
  // the next bar that a quiet zone could stand before.
  const int rows = std::min(kRowsShown, band.bottom - band.top);
  const int top = band.top + (band.bottom - band.top - rows) / 2;
  const std::uint8_t* band_start =
      raster.pixels.data() + static_cast<std::size_t>(top) * raster.width;
  std::vector<ReadBarcode> found;
  for (int from = 0; from < raster.width;) {
    const ZXing::ImageView view(band_start + from, raster.width - from, rows,
                                ZXing::ImageFormat::Lum, raster.width);
    int next = raster.width;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
      if (!result.isValid()) continue;
      // ZXing gives the text without the check character it verified.
      ReadBarcode read{result.text(), INT_MAX, INT_MIN, 0, ""};
      read.symbols = SymbolCount(read.data, options);
      const auto& position = result.position();
      for (const auto& corner : {position.topLeft(), position.topRight(), position.bottomRight(),
                                 position.bottomLeft()}) {
        read.left = std::min(read.left, from + corner.x);
        read.right = std::max(read.right, from + corner.x);
      }
      next = std::min(next, read.right + 1);
      found.push_back(read);
    }
    from =
        next < raster.width
            ? next
            : InkAfterQuietZone(band_start + static_cast<std::ptrdiff_t>(rows / 2) * raster.width,
                                raster.width, from + 1);
  }
  std::sort(found.begin(), found.end(),
            [](const ReadBarcode& a, const ReadBarcode& b) { return a.left < b.left; });
  return found;
}

}  // namespace keldo::preview
