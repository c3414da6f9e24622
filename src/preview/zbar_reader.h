#pragma once

#include <memory>
#include <vector>

#include "preview/raster.h"
#include "preview/read_barcode.h"

namespace keldo::preview {

// Reads Code 39 barcodes with the zbar decoder: their data symbols as printed, since zbar knows
// neither the check character nor the full-ASCII pairs. One scanner serves every page of a run.
class ZbarReader {
 public:
  ZbarReader();
  ~ZbarReader();
  ZbarReader(const ZbarReader&) = delete;
  ZbarReader& operator=(const ZbarReader&) = delete;

  // The barcodes in the band, left to right: zbar scans a few of its rows across (the bars are
  // vertical), none down.
  std::vector<ReadBarcode> Read(const Raster& raster, const Band& band);

 private:
  struct Scanner;
  std::unique_ptr<Scanner> scanner_;
};

}  // namespace keldo::preview
