#pragma once

#include <string>
#include <vector>

#include "preview/raster.h"

namespace keldo::preview {

struct ReadBarcode {
  std::string data;
  int x = 0;  // the leftmost and topmost pixel where the decoder saw it
  int y = 0;
};

// Every Code 39 barcode that the zbar decoder reads on the page, top to bottom, then left to
// right. Only Code 39 is enabled, without check digit and without full ASCII, as keldo prints it.
std::vector<ReadBarcode> ReadBarcodes(const Raster& raster);

}  // namespace keldo::preview
