#pragma once

#include <vector>

#include "preview/raster.h"
#include "preview/read_barcode.h"

namespace keldo::preview {

// The barcodes in the band as ZXing-C++ reads them, left to right: Code 39 without check digit
// and without full ASCII, the second decoder, independent of zbar.
std::vector<ReadBarcode> ReadWithZxing(const Raster& raster, const Band& band);

}  // namespace keldo::preview
