#include "preview/zxing_reader.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// The valid symbol among ZXing's results, placed on the band's pixels (the view begins at
// pixel `from`).
std::optional<ReadBarcode> FirstValid(const ZXing::Results& results, int from,
                                      const Code39Reading& options) {
  for (const ZXing::Result& result : results) {
    if (!result.isValid()) continue;
    // ZXing gives the text without the check character it verified.
    ReadBarcode read{result.text(), INT_MAX, INT_MIN, 0, ""};
    read.symbols = SymbolCount(read.data, options);
    const auto& position = result.position();
    for (const auto& corner :
         {position.topLeft(), position.topRight(), position.bottomRight(), position.bottomLeft()}) {
      read.left = std::min(read.left, from + corner.x);
      read.right = std::max(read.right, from + corner.x);
    }
    return read;
  }
  return std::nullopt;
}

}  // namespace

std::vector<ReadBarcode> ReadWithZxing(const Raster& raster, const Band& band,
                                       const Code39Reading& options) {
  // The page is black on white with nothing between: a fixed threshold, no rotation, no
  // downscaling and no extra effort are all it needs. One symbol a call: ZXing 1.4 compares the
  // linear symbols of one call with an assertion that aborts the process when two of them hold
  // the same text at different places (a bar line printed twice, shifted); with one symbol a
  // call it never compares two.
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::Code39)
      .setTryHarder(false)
      .setTryRotate(false)
      .setTryDownscale(false)
      .setBinarizer(ZXing::Binarizer::FixedThreshold)
      .setMaxNumberOfSymbols(1)
      .setTryCode39ExtendedMode(options.full_ascii)
      .setValidateCode39CheckSum(options.mod43_check);
  const int rows = std::min(kRowsShown, band.bottom - band.top);
  const int top = band.top + (band.bottom - band.top - rows) / 2;
  const std::uint8_t* band_start =
      raster.pixels.data() + static_cast<std::size_t>(top) * raster.width;
  const std::uint8_t* middle_row =
      band_start + static_cast<std::ptrdiff_t>(rows / 2) * raster.width;
  // Stretches of the band still to read, [left, right). Each symbol read leaves the stretches on
  // either side of it to be read again; where nothing is read (a barcode it cannot read stops
  // it), the stretch is read again from the next bar that a quiet zone could stand before.
  std::vector<std::pair<int, int>> stretches{{0, raster.width}};
  std::vector<ReadBarcode> found;
  while (!stretches.empty()) {
    const auto [left, right] = stretches.back();
    stretches.pop_back();
    if (left >= right) continue;
    const ZXing::ImageView view(band_start + left, right - left, rows, ZXing::ImageFormat::Lum,
                                raster.width);
    std::optional<ReadBarcode> read = FirstValid(ZXing::ReadBarcodes(view, hints), left, options);
    if (!read) {
      stretches.emplace_back(InkAfterQuietZone(middle_row, right, left + 1), right);
      continue;
    }
    stretches.emplace_back(left, std::clamp(read->left, left, right - 1));
    stretches.emplace_back(std::max(left + 1, read->right + 1), right);
    found.push_back(std::move(*read));
  }
  std::sort(found.begin(), found.end(),
            [](const ReadBarcode& a, const ReadBarcode& b) { return a.left < b.left; });
  return found;
}

}  // namespace keldo::preview
