/*
 * Finds the Code 39 barcodes in a band of a raster with zbar. One scanner, configured when the
 * reader is built, serves all its reads; each read wraps the band's pixels in a temporary image,
 * scans it and copies the symbols into ReadBarcode values, ordered left to right. The spacing of
 * the scanned rows is set anew on each read, as it depends on the band's height.
 */
#include "preview/zbar_reader.h"

#include <zbar.h>  // in C++ its C API lives in namespace zbar

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>

#include "preview/preview_error.h"

namespace keldo::preview {
namespace {

// Rows of a band that zbar scans: four spread over it are plenty for bars that run top to bottom.
constexpr int kRowsScanned = 4;

struct ImageDeleter {
  void operator()(zbar::zbar_image_t* image) const { zbar::zbar_image_destroy(image); }
};

}  // namespace

struct ZbarReader::Scanner {
  Scanner() : scanner(zbar::zbar_image_scanner_create()) {
    if (scanner == nullptr) throw PreviewError("out of memory for the zbar decoder");
    // ZBAR_NONE addresses every symbology, so this must come before Code 39 is enabled or it would
    // switch that off too.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_CODE39, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_CODE39, zbar::ZBAR_CFG_MIN_LEN, 1);
    // Density 0 turns off the passes down the columns: they would run along the vertical bars, not
    // across them.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_X_DENSITY, 0);
  }
  ~Scanner() { zbar::zbar_image_scanner_destroy(scanner); }
  zbar::zbar_image_scanner_t* scanner;
};

ZbarReader::ZbarReader() : scanner_(std::make_unique<Scanner>()) {}
ZbarReader::~ZbarReader() = default;

std::vector<ReadBarcode> ZbarReader::Read(const Raster& raster, const Band& band) {
  const int height = band.bottom - band.top;
  // The symbols belong to this image, so their text and positions are copied out before it is
  // destroyed on return.
  std::unique_ptr<zbar::zbar_image_t, ImageDeleter> image(zbar::zbar_image_create());
  if (!image) throw PreviewError("out of memory for the zbar decoder");
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(raster.width),
                            static_cast<unsigned>(height));
  // The band's rows in place: zbar only reads them, and the raster keeps them.
  const std::size_t offset = static_cast<std::size_t>(band.top) * raster.width;
  // The null cleanup handler leaves the pixels to the raster; zbar must not free them.
  zbar::zbar_image_set_data(image.get(), raster.pixels.data() + offset,
                            static_cast<unsigned long>(height) * raster.width, nullptr);
  // A band 40 rows high is scanned every 10 rows. One of 3 rows would give 0, which turns row
  // scanning off, hence the minimum of 1.
  zbar::zbar_image_scanner_set_config(scanner_->scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_Y_DENSITY,
                                      std::max(1, height / kRowsScanned));

  std::vector<ReadBarcode> found;
  // Zero means nothing found and a negative result an error; both give an empty list.
  if (zbar::zbar_scan_image(scanner_->scanner, image.get()) > 0) {
    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get());
         symbol != nullptr; symbol = zbar::zbar_symbol_next(symbol)) {
      // The extremes let the first point set both edges; a symbol without points keeps them and
      // sorts last.
      ReadBarcode read{zbar::zbar_symbol_get_data(symbol), INT_MAX, INT_MIN, 0, ""};
      read.symbols = static_cast<int>(read.data.size());
      for (unsigned i = 0; i < zbar::zbar_symbol_get_loc_size(symbol); ++i) {
        const int x = zbar::zbar_symbol_get_loc_x(symbol, i);
        read.left = std::min(read.left, x);
        read.right = std::max(read.right, x);
        read.seen_at.push_back(x);
      }
      found.push_back(read);
    }
  }
  std::sort(found.begin(), found.end(),
            [](const ReadBarcode& a, const ReadBarcode& b) { return a.left < b.left; });
  return found;
}

}  // namespace keldo::preview
