#pragma once

#include <string>
#include <vector>

namespace keldo::preview {

// A strip of whole pixel rows of a page, top included and bottom not, that holds bars: where the
// decoders look. The bars are vertical, so a few rows of the strip show all of them.
struct Band {
  int top = 0;
  int bottom = 0;
};

// One barcode as one decoder read it, with the pixels across where it saw it and the number of
// data symbols that print what it read.
struct ReadBarcode {
  std::string data;
  int left = 0;
  int right = 0;
  int symbols = 0;
  std::string fault = {};  // when its symbols stand for no text: why (data holds the symbols then)
  // The pixels across where a decoder that gives one reading for every barcode of the same text
  // (zbar) saw it, each time: they tell those barcodes apart. Empty for one barcode.
  std::vector<int> seen_at = {};
};

}  // namespace keldo::preview
