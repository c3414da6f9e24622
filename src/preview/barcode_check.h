#pragma once

#include <optional>
#include <string>
#include <vector>

#include "preview/code39_text.h"
#include "preview/page_model.h"
#include "preview/raster.h"
#include "preview/read_barcode.h"
#include "preview/zbar_reader.h"

namespace keldo::preview {

// The strips of a page that hold graphics, top to bottom: the rows of its graphics columns,
// overlapping or touching ones joined (keldo's bar lines overlap into one strip per barcode row).
std::vector<Band> BarBands(const Page& page, int raster_height);

// One barcode as both decoders saw it; a decoder that did not read it has no text.
struct CheckedBarcode {
  std::optional<std::string> zbar;
  std::optional<std::string> zxing;
  int x = 0;               // leftmost pixel where either saw it
  int right = 0;           // rightmost one
  int y = 0;               // top row of its band
  std::string zbar_fault;  // symbols zbar read that stand for no text, and why

  bool agreed() const { return zbar && zxing && *zbar == *zxing; }
  bool read() const { return zbar || zxing; }
  // What is printed for it, when either read it: zbar's reading, the first decoder's, when it
  // has one.
  const std::string& data() const { return zbar ? *zbar : *zxing; }
};

// Readings in one stretch of ink that have no quiet zone on both sides (barcodes printed closer
// together than it, or too close to other ink): not counted, named together.
struct CrowdedReads {
  int x = 0;      // the stretch's first ink pixel
  int right = 0;  // its last
  int y = 0;
  std::vector<std::string> data;  // what either decoder read there, left to right, each once
};

// The reads of one band (its top row `top`) by each decoder, paired where they lie across the
// same pixels, left to right; a read without a partner stands alone. A read whose fault is given
// pairs as zbar's reading of symbols that stand for no text.
std::vector<CheckedBarcode> PairReads(const std::vector<ReadBarcode>& zbar,
                                      const std::vector<ReadBarcode>& zxing, int top);

// The barcodes of one page, top to bottom and left to right, and the parts at its top of barcodes
// that a page break cut, which were read on the page before.
struct PageReads {
  std::vector<CheckedBarcode> barcodes;
  std::vector<CheckedBarcode> continued;
  std::vector<CrowdedReads> crowded;
  // Barcodes that run to the carriage's right edge, past which nothing is printed: without a
  // quiet zone on their right, not counted.
  std::vector<CheckedBarcode> at_carriage_edge;
};

// Reads every barcode on the pages of a run with both decoders, page after page. A reading counts
// only where its bars have Code 39's quiet zone on both sides (the paper ends at the carriage's
// right edge), for both decoders alike; zbar's
// symbols are read by `options` here, ZXing reads by its own. A barcode cut by a page break is
// read on both sides of it: the part at the top of the next page is set apart when the part at
// the bottom of the page before was read alike at the same place.
class PageDecoder {
 public:
  explicit PageDecoder(const Code39Reading& options = {}) : options_(options) {}
  PageReads Read(const Page& page, const Raster& raster);

 private:
  const Code39Reading options_;
  ZbarReader zbar_;
  std::vector<CheckedBarcode> at_bottom_;  // read in the last strip of the page before
};

}  // namespace keldo::preview
