#include "preview/raster.h"

#include <algorithm>

#include "preview/font.h"

namespace keldo::preview {
namespace {

constexpr int kPaperWidth = 8 * kUnitsPerInchX;
// A character is drawn with each dot of its 5x8 glyph as 2x2 printer dots, its top 4 dots below
// the top of the line: about the size of a 24-pin printer's draft characters.
constexpr int kGlyphScale = 2;
constexpr int kGlyphTop = 4;

class Canvas {
 public:
  explicit Canvas(Raster& raster) : raster_(raster) {}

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

  int PixelX(int units) const {
    return static_cast<int>(static_cast<long long>(units) * raster_.dpi_x / kUnitsPerInchX);
  }
  static int PixelY(int units) { return units / kPinHeight; }

 private:
  Raster& raster_;
};

void DrawColumns(Canvas& canvas, const DotColumns& run) {
  const int left = canvas.PixelX(run.x);
  const int right = canvas.PixelX(run.x + run.count * run.width);
  const int top = Canvas::PixelY(run.y);
  for (int pin = 0; pin < kPinsPerColumn; ++pin) {
    if (run.dots & (1u << (kPinsPerColumn - 1 - pin)))
      canvas.Fill(left, top + pin, right, top + pin + 1);
  }
}

void DrawText(Canvas& canvas, const TextCell& cell) {
  const int left = canvas.PixelX(cell.x);
  const int right = canvas.PixelX(cell.x + cell.width);
  const int top = Canvas::PixelY(cell.y) + kGlyphTop;
  const auto glyph = AsciiGlyph(cell.code);
  if (!glyph) {
    // Kana and kanji have no glyphs here: the outline of the cell shows where they stand.
    const int bottom = top + 8 * kGlyphScale;
    canvas.Fill(left + 1, top, right - 1, top + 1);
    canvas.Fill(left + 1, bottom - 1, right - 1, bottom);
    canvas.Fill(left + 1, top, left + 2, bottom);
    canvas.Fill(right - 2, top, right - 1, bottom);
    return;
  }
  const int glyph_left = left + (right - left - 5 * kGlyphScale) / 2;
  for (int column = 0; column < 5; ++column) {
    for (int row = 0; row < 8; ++row) {
      if (!((*glyph)[column] & (1 << row))) continue;
      const int x = glyph_left + column * kGlyphScale;
      const int y = top + row * kGlyphScale;
      canvas.Fill(x, y, x + kGlyphScale, y + kGlyphScale);
    }
  }
}

}  // namespace

Raster RenderPage(const Page& page, CommandSet set) {
  int right = kPaperWidth;
  for (const DotColumns& run : page.columns) right = std::max(right, run.x + run.count * run.width);
  for (const TextCell& cell : page.text) right = std::max(right, cell.x + cell.width);
  Raster raster;
  raster.dpi_x = GraphicsDpi(set);
  raster.width = static_cast<int>(static_cast<long long>(std::min(right, kCarriageWidth)) *
                                  raster.dpi_x / kUnitsPerInchX);
  raster.height = kPageLength / kPinHeight;
  raster.pixels.assign(static_cast<std::size_t>(raster.width) * raster.height, kPaper);
  Canvas canvas(raster);
  for (const DotColumns& run : page.columns) DrawColumns(canvas, run);
  for (const TextCell& cell : page.text) DrawText(canvas, cell);
  return raster;
}

}  // namespace keldo::preview
