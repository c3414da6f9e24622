#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace keldo::preview {

// A character as the printer's dots, one bit per dot with no shades of grey, as a 24-pin head
// prints it: rows top to bottom, 1 for ink.
struct GlyphDots {
  int left = 0;     // of the first column, from the pen position
  int top = 0;      // of the first row, from the top of the line's 24 pins
  int advance = 0;  // the glyph's own width, which the cell centres
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;
};

// A real font (through FreeType), set in the printer's pin grid: one em is the 24 pins of a line,
// 1/7.5 inch, so a kanji is 24 dots high and 1/7.5 inch wide (24 dots across at 180 dots per
// inch, 21 at 160) and an ASCII letter half as wide.
class Font {
 public:
  // The first Japanese monospaced font of those keldo-preview knows that fontconfig finds;
  // throws PreviewError naming their packages when none is installed.
  static std::unique_ptr<Font> Load();
  // The face `index` of the font file at `path`.
  Font(const std::string& path, int index);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The dots of a character (a byte, or lead << 8 | trail for a Shift-JIS pair) at `dpi_x`
  // across and 180 dots per inch down; nullptr when the font has no glyph for it.
  const GlyphDots* Glyph(std::uint16_t code, int dpi_x);

 private:
  struct Face;
  std::unique_ptr<Face> face_;
  std::unordered_map<std::uint32_t, std::unique_ptr<GlyphDots>> glyphs_;  // by dpi_x << 16 | code
};

}  // namespace keldo::preview
