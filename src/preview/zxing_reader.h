#pragma once

#include <vector>

#include "preview/code39_text.h"
#include "preview/raster.h"
#include "preview/read_barcode.h"

namespace keldo::preview {

// The barcodes in the band as ZXing-C++ reads them, left to right: Code 39 with the check
// character and the full-ASCII pairs as `options` asks, read by ZXing's own options; the second
// decoder, independent of zbar.
std::vector<ReadBarcode> ReadWithZxing(const Raster& raster, const Band& band,
                                       const Code39Reading& options);

}  // namespace keldo::preview
