#include "preview/barcode_check.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <utility>

#include "preview/placed_reads.h"
#include "preview/quiet_zone.h"
#include "preview/zxing_reader.h"

namespace keldo::preview {
namespace {

bool Overlap(const CheckedBarcode& a, const CheckedBarcode& b) {
  return a.x <= b.right && b.x <= a.right;
}

// Whether `barcode`, at the top of a page, is the rest of one read at the bottom of the page
// before: the same text across the same pixels.
bool Continues(const CheckedBarcode& barcode, const std::vector<CheckedBarcode>& above) {
  return barcode.read() &&
         std::any_of(above.begin(), above.end(), [&barcode](const CheckedBarcode& part) {
           return part.read() && part.data() == barcode.data() && Overlap(part, barcode);
         });
}

// zbar reads the symbols alone: the check character and the full-ASCII pairs are read here.
void Interpret(std::vector<ReadBarcode>& zbar, const Code39Reading& options) {
  for (ReadBarcode& read : zbar) {
    Code39Text text = InterpretSymbols(read.data, options);
    if (text.text) {
      read.data = std::move(*text.text);
    } else {
      read.fault = std::move(text.fault);
    }
  }
}

// The crowded reads of a band, one for each stretch of ink that holds any, left to right, each
// text once.
std::vector<CrowdedReads> Crowd(std::vector<ReadBarcode> reads, const std::vector<Bar>& bars,
                                int top) {
  std::vector<CrowdedReads> crowds;
  for (ReadBarcode& read : reads) {
    const Bar ink = CrowdAround(bars, read.left, read.right);
    read.left = ink.left;
    read.right = ink.right;
  }
  std::sort(reads.begin(), reads.end(),
            [](const ReadBarcode& a, const ReadBarcode& b) { return a.left < b.left; });
  for (const ReadBarcode& read : reads) {
    if (crowds.empty() || read.left > crowds.back().right) {
      crowds.push_back({read.left, read.right, top, {}});
    }
    CrowdedReads& crowd = crowds.back();
    crowd.right = std::max(crowd.right, read.right);
    if (std::find(crowd.data.begin(), crowd.data.end(), read.data) == crowd.data.end()) {
      crowd.data.push_back(read.data);
    }
  }
  return crowds;
}

// A barcode of no data printed with its check character is that character alone ("*0*"), which
// ZXing does not take for data: it wants a data symbol before the check character. Where zbar
// read such an empty datum and ZXing nothing, ZXing reads the band's symbols without the check,
// and its "0" there is the same reading.
void ConfirmEmptyData(std::vector<CheckedBarcode>& pairs, const Raster& raster, const Band& band,
                      const std::vector<Bar>& bars, const Code39Reading& options) {
  const auto unconfirmed = [](const CheckedBarcode& pair) {
    return pair.zbar && pair.zbar->empty() && !pair.zxing;
  };
  if (!options.mod43_check || std::none_of(pairs.begin(), pairs.end(), unconfirmed)) return;
  Code39Reading symbols_alone = options;
  symbols_alone.mod43_check = false;
  const PlacedReads zxing =
      Place(ReadWithZxing(raster, band, symbols_alone), bars, CarriageEdge(raster));
  for (CheckedBarcode& pair : pairs) {
    if (!unconfirmed(pair)) continue;
    for (const ReadBarcode& read : zxing.placed) {
      if (read.data == "0" && read.left <= pair.right && pair.x <= read.right) pair.zxing = "";
    }
  }
}

}  // namespace

std::vector<Band> BarBands(const Page& page, int raster_height) {
  std::vector<Band> rows;
  for (const DotColumns& run : page.columns) {
    // From the top pin that prints to the bottom one (bit 23 is the top pin).
    const int line = run.y / kPinHeight;
    const int top = line + std::countl_zero(run.dots << (32 - kPinsPerColumn));
    const int bottom = line + kPinsPerColumn - std::countr_zero(run.dots);
    rows.push_back({top, std::min(bottom, raster_height)});
  }
  std::sort(rows.begin(), rows.end(), [](const Band& a, const Band& b) { return a.top < b.top; });
  std::vector<Band> bands;
  for (const Band& row : rows) {
    if (row.top >= row.bottom) continue;
    if (!bands.empty() && row.top <= bands.back().bottom) {
      bands.back().bottom = std::max(bands.back().bottom, row.bottom);
    } else {
      bands.push_back(row);
    }
  }
  return bands;
}

std::vector<CheckedBarcode> PairReads(const std::vector<ReadBarcode>& zbar,
                                      const std::vector<ReadBarcode>& zxing, int top) {
  std::vector<CheckedBarcode> pairs;
  std::vector<bool> taken(zxing.size(), false);
  for (const ReadBarcode& read : zbar) {
    CheckedBarcode pair{read.data, std::nullopt, read.left, read.right, top, ""};
    if (!read.fault.empty()) {
      pair.zbar.reset();
      pair.zbar_fault = "reads \"" + read.data + "\" with " + read.fault;
    }
    for (std::size_t i = 0; i < zxing.size(); ++i) {
      if (taken[i] || !(read.left <= zxing[i].right && zxing[i].left <= read.right)) continue;
      taken[i] = true;
      pair.zxing = zxing[i].data;
      pair.x = std::min(pair.x, zxing[i].left);
      pair.right = std::max(pair.right, zxing[i].right);
      break;
    }
    pairs.push_back(pair);
  }
  for (std::size_t i = 0; i < zxing.size(); ++i) {
    if (!taken[i])
      pairs.push_back({std::nullopt, zxing[i].data, zxing[i].left, zxing[i].right, top, ""});
  }
  std::sort(pairs.begin(), pairs.end(),
            [](const CheckedBarcode& a, const CheckedBarcode& b) { return a.x < b.x; });
  return pairs;
}

PageReads PageDecoder::Read(const Page& page, const Raster& raster) {
  PageReads reads;
  std::vector<CheckedBarcode> at_bottom;
  for (const Band& band : BarBands(page, raster.height)) {
    const int middle = band.top + (band.bottom - band.top) / 2;
    const std::vector<Bar> bars = BarsOf(
        raster.pixels.data() + static_cast<std::size_t>(middle) * raster.width, raster.width);
    PlacedReads zbar = Place(zbar_.Read(raster, band), bars, CarriageEdge(raster));
    Interpret(zbar.placed, options_);
    Interpret(zbar.crowded, options_);
    Interpret(zbar.at_carriage_edge, options_);
    PlacedReads zxing = Place(ReadWithZxing(raster, band, options_), bars, CarriageEdge(raster));
    std::vector<ReadBarcode> crowded = std::move(zbar.crowded);
    crowded.insert(crowded.end(), zxing.crowded.begin(), zxing.crowded.end());
    for (CrowdedReads& crowd : Crowd(std::move(crowded), bars, band.top)) {
      reads.crowded.push_back(std::move(crowd));
    }
    for (const CheckedBarcode& barcode :
         PairReads(zbar.at_carriage_edge, zxing.at_carriage_edge, band.top)) {
      reads.at_carriage_edge.push_back(barcode);
    }
    std::vector<CheckedBarcode> pairs = PairReads(zbar.placed, zxing.placed, band.top);
    ConfirmEmptyData(pairs, raster, band, bars, options_);
    for (const CheckedBarcode& barcode : pairs) {
      if (band.bottom == raster.height) at_bottom.push_back(barcode);
      const bool continued = band.top == 0 && Continues(barcode, at_bottom_);
      (continued ? reads.continued : reads.barcodes).push_back(barcode);
    }
  }
  at_bottom_ = std::move(at_bottom);
  return reads;
}

}  // namespace keldo::preview
