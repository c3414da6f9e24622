#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "preview/font.h"
#include "preview/page_model.h"

namespace keldo::preview {

// One page as the printer's dots: one pixel per graphics column across and per pin down.
// 8-bit grey, 0 black (a dot) and 255 white (paper), the form a barcode scanner reads.
struct Raster {
  int width = 0;
  int height = 0;
  int dpi_x = 0;
  int dpi_y = kVerticalDpi;
  std::vector<std::uint8_t> pixels;  // rows top to bottom

  bool Dot(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] == 0; }
};

// The first pixel on the right past the carriage, which prints nothing there: the paper of a
// barcode's quiet zone ends there, wherever the page drawn ends.
inline int CarriageEdge(const Raster& raster) {
  return kCarriageWidth * raster.dpi_x / kUnitsPerInchX;
}

inline constexpr std::uint8_t kInk = 0;
inline constexpr std::uint8_t kPaper = 255;

// Draws a page at the command set's graphics density, its text in `font`. The paper is 8 inches
// wide, or as many whole inches wider as what is printed needs, up to the carriage's 13.6 inches;
// 11 inches long. The first form draws into `raster`, reusing its memory from page to page; with
// no font (nullptr) it draws the graphics alone, which is all the decoders read.
void RenderPage(const Page& page, CommandFamily set, Font* font, Raster& raster);
void RenderPage(const Page& page, CommandFamily set, Font& font, Raster& raster);
Raster RenderPage(const Page& page, CommandFamily set, Font& font);

}  // namespace keldo::preview
