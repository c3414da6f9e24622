#pragma once

#include <vector>

#include "preview/quiet_zone.h"
#include "preview/read_barcode.h"

namespace keldo::preview {

// A decoder's reads of a band, set on the bars of its middle row: a read that fills a run of
// bars with their quiet zone on both sides takes that run's pixels (once, however often the
// decoder found it there); one that would, but for the carriage's right edge after it, runs to
// that edge; the others are crowded.
struct PlacedReads {
  std::vector<ReadBarcode> placed;
  std::vector<ReadBarcode> crowded;
  std::vector<ReadBarcode> at_carriage_edge;
};

// Sets the reads on `bars`; the paper of a quiet zone ends at `carriage_edge`. A decoder's one
// reading of several barcodes of the same text (its `seen_at`) is one reading for each.
PlacedReads Place(const std::vector<ReadBarcode>& reads, const std::vector<Bar>& bars,
                  int carriage_edge);

}  // namespace keldo::preview
