/*
 * Turns a laid-out page into a grid of grey pixels. RenderPage sizes the raster from what the page
 * holds and fills it with paper, then draws the column runs and, when there is a font, the
 * characters. Both go through a Canvas, which converts page units to pixels and clips to the
 * raster. It reads the size and dpi_x from the raster itself, so these must be set before anything
 * is drawn.
 */
#include "preview/raster.h"

#include <algorithm>

namespace keldo::preview {
namespace {

constexpr int kPaperWidth = 8 * kUnitsPerInchX;

class Canvas {
 public:
  explicit Canvas(Raster& raster) : raster_(raster) {}

  void Dot(int x, int y) {
    if (x >= 0 && x < raster_.width && y >= 0 && y < raster_.height)
      raster_.pixels[static_cast<std::size_t>(y) * raster_.width + x] = kInk;
  }

  // The right and bottom edges are exclusive. A rectangle left empty after clipping draws nothing,
  // so the outline of a very narrow cell needs no check of its own.
  void Fill(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, raster_.width);
    bottom = std::min(bottom, raster_.height);
    if (left >= right || top >= bottom) return;
    for (int y = top; y < bottom; ++y) {
      auto row = raster_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * raster_.width;
      std::fill(row + left, row + right, kInk);
    }
  }

  // Multiplies in 64 bits before dividing, so a large position does not overflow and loses only
  // the final fraction of a pixel.
  int PixelX(int units) const {
    return static_cast<int>(static_cast<long long>(units) * raster_.dpi_x / kUnitsPerInchX);
  }
  static int PixelY(int units) { return units / kPinHeight; }

 private:
  Raster& raster_;
};

void DrawColumns(Canvas& canvas, const DotColumns& run) {
  const int left = canvas.PixelX(run.x);
  // Converted from the end of the whole run, not as count times a rounded column width, so
  // rounding does not add up along it.
  const int right = canvas.PixelX(run.x + run.count * run.width);
  const int top = Canvas::PixelY(run.y);
  for (int pin = 0; pin < kPinsPerColumn; ++pin) {
    // The highest bit of the column is the top pin, bit 0 the bottom one.
    if (run.dots & (1u << (kPinsPerColumn - 1 - pin)))
      canvas.Fill(left, top + pin, right, top + pin + 1);
  }
}

// The character's dots centred in its cell, and never outside it nor below the line's pins: the
// head prints nowhere else while it stands on that cell.
void DrawText(Canvas& canvas, Font& font, int dpi_x, const TextCell& cell) {
  const int left = canvas.PixelX(cell.x);
  const int right = canvas.PixelX(cell.x + cell.width);
  const int top = Canvas::PixelY(cell.y);
  const int bottom = top + kPinsPerColumn;
  const GlyphDots* glyph = font.Glyph(cell.code, dpi_x);
  if (glyph == nullptr) {
    // A code the font has no glyph for: the outline of its cell shows where it stands.
    canvas.Fill(left + 1, top + 2, right - 1, top + 3);
    canvas.Fill(left + 1, bottom - 3, right - 1, bottom - 2);
    canvas.Fill(left + 1, top + 2, left + 2, bottom - 2);
    canvas.Fill(right - 2, top + 2, right - 1, bottom - 2);
    return;
  }
  // With a cell from pixel 100 to 118 and an advance of 12, the glyph's origin is at 103. An
  // advance wider than the cell gives a negative margin, and the loops below cut what sticks out.
  const int x0 = left + (right - left - glyph->advance) / 2 + glyph->left;
  const int y0 = top + glyph->top;
  // The bounds are in glyph rows: a glyph starting two rows above the cell is drawn from its row 2
  // on.
  for (int y = std::max(0, top - y0); y < std::min(glyph->height, bottom - y0); ++y) {
    for (int x = std::max(0, left - x0); x < std::min(glyph->width, right - x0); ++x) {
      if (glyph->ink[static_cast<std::size_t>(y) * glyph->width + x]) canvas.Dot(x0 + x, y0 + y);
    }
  }
}

}  // namespace

void RenderPage(const Page& page, CommandFamily set, Font* font, Raster& raster) {
  int right = kPaperWidth;
  for (const DotColumns& run : page.columns) right = std::max(right, run.x + run.count * run.width);
  for (const TextCell& cell : page.text) right = std::max(right, cell.x + cell.width);
  // Wider paper comes in whole inches: what ends at the paper's edge would have no margin.
  right = (right + kUnitsPerInchX - 1) / kUnitsPerInchX * kUnitsPerInchX;
  raster.dpi_x = GraphicsDpi(set);
  // The carriage caps the width after the rounding to whole inches, so the widest page need not
  // end on one.
  raster.width = static_cast<int>(static_cast<long long>(std::min(right, kCarriageWidth)) *
                                  raster.dpi_x / kUnitsPerInchX);
  raster.height = page.length / kPinHeight;
  // Resets each pixel, so a reused raster shows nothing of the page before.
  raster.pixels.assign(static_cast<std::size_t>(raster.width) * raster.height, kPaper);
  Canvas canvas(raster);
  for (const DotColumns& run : page.columns) DrawColumns(canvas, run);
  if (font == nullptr) return;
  for (const TextCell& cell : page.text) DrawText(canvas, *font, raster.dpi_x, cell);
}

void RenderPage(const Page& page, CommandFamily set, Font& font, Raster& raster) {
  RenderPage(page, set, &font, raster);
}

Raster RenderPage(const Page& page, CommandFamily set, Font& font) {
  Raster raster;
  RenderPage(page, set, font, raster);
  return raster;
}

}  // namespace keldo::preview
