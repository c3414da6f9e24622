/*
 * Finds the Code 39 barcodes of a raster through zbar's C API. ReadBarcodes wraps the raster's
 * pixels in a zbar image, scans it with a scanner set up for Code 39 alone, and copies each symbol
 * into a ReadBarcode before sorting. The copies matter: the symbols go with the image and scanner,
 * which the deleters destroy on every way out.
 */
#include "preview/barcode_reader.h"

#include <zbar.h>  // in C++ its C API lives in namespace zbar

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

namespace keldo::preview {
namespace {

struct ScannerDeleter {
  void operator()(zbar::zbar_image_scanner_t* scanner) const {
    zbar::zbar_image_scanner_destroy(scanner);
  }
};
struct ImageDeleter {
  void operator()(zbar::zbar_image_t* image) const { zbar::zbar_image_destroy(image); }
};

std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter> Code39Scanner() {
  std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter> scanner(
      zbar::zbar_image_scanner_create());
  if (!scanner) throw std::bad_alloc();
  // ZBAR_NONE addresses all symbologies at once, so this must come before Code 39 is enabled, or
  // it would switch that off too.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_CODE39, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_CODE39, zbar::ZBAR_CFG_MIN_LEN, 1);
  return scanner;
}

// Takes the smallest x and the smallest y separately: points (40,12) and (38,15) give (38,12),
// which need not be a point itself. A symbol without points keeps INT_MAX and sorts last.
ReadBarcode FromSymbol(const zbar::zbar_symbol_t* symbol) {
  ReadBarcode read{zbar::zbar_symbol_get_data(symbol), INT_MAX, INT_MAX};
  for (unsigned i = 0; i < zbar::zbar_symbol_get_loc_size(symbol); ++i) {
    read.x = std::min(read.x, zbar::zbar_symbol_get_loc_x(symbol, i));
    read.y = std::min(read.y, zbar::zbar_symbol_get_loc_y(symbol, i));
  }
  return read;
}

}  // namespace

std::vector<ReadBarcode> ReadBarcodes(const Raster& raster) {
  auto scanner = Code39Scanner();
  std::unique_ptr<zbar::zbar_image_t, ImageDeleter> image(zbar::zbar_image_create());
  if (!image) throw std::bad_alloc();
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(raster.width),
                            static_cast<unsigned>(raster.height));
  // zbar only reads the pixels; no clean-up handler, the raster keeps them.
  zbar::zbar_image_set_data(image.get(), raster.pixels.data(), raster.pixels.size(), nullptr);

  std::vector<ReadBarcode> found;
  // No symbols (0) and a failed scan (negative) both give an empty list.
  if (zbar::zbar_scan_image(scanner.get(), image.get()) > 0) {
    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get());
         symbol != nullptr; symbol = zbar::zbar_symbol_next(symbol)) {
      found.push_back(FromSymbol(symbol));
    }
  }
  std::sort(found.begin(), found.end(), [](const ReadBarcode& a, const ReadBarcode& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  return found;
}

}  // namespace keldo::preview
