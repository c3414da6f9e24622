#include "preview/font.h"

#include <ft2build.h>

#include <cstddef>
#include <utility>
#include FT_FREETYPE_H

#include "preview/font_lookup.h"
#include "preview/page_model.h"
#include "preview/preview_error.h"
#include "preview/unicode_of_sjis.h"

namespace keldo::preview {
namespace {

// Japanese fonts from Debian with monospaced half- and full-width forms, as a printer's cells are.
constexpr FontChoice kFonts[] = {
    {"IPAGothic", "fonts-ipafont-gothic"},
    {"Noto Sans Mono CJK JP", "fonts-noto-cjk"},
};

// One em is a line's 24 pins: 24/180 inch, 9.6 points, in FreeType's 1/64 points.
constexpr FT_F26Dot6 kEm = kPinsPerColumn * 72 * 64 / kVerticalDpi;

}  // namespace

struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int dpi_x = 0;  // of the size set last
  int baseline = 0;
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

std::unique_ptr<Font> Font::Load() {
  const FontFile file = FindFontFile(kFonts);
  return std::make_unique<Font>(file.path, file.index);
}

Font::Font(const std::string& path, int index) : face_(std::make_unique<Face>()) {
  if (FT_Init_FreeType(&face_->library) != 0) throw PreviewError("FreeType cannot start");
  if (FT_New_Face(face_->library, path.c_str(), index, &face_->face) != 0) {
    throw PreviewError("cannot read the font ", path, "");
  }
  // The em box stands on the line's pins as the font's ascent and descent share it.
  const FT_Face face = face_->face;
  const int span = face->ascender - face->descender;
  face_->baseline = span > 0 ? kPinsPerColumn * face->ascender / span : kPinsPerColumn;
}

Font::~Font() = default;

const GlyphDots* Font::Glyph(std::uint16_t code, int dpi_x) {
  const std::uint32_t key = static_cast<std::uint32_t>(dpi_x) << 16 | code;
  if (const auto cached = glyphs_.find(key); cached != glyphs_.end()) return cached->second.get();
  std::unique_ptr<GlyphDots>& glyph = glyphs_[key];

  const FT_Face face = face_->face;
  if (face_->dpi_x != dpi_x) {
    if (FT_Set_Char_Size(face, 0, kEm, dpi_x, kVerticalDpi) != 0) return nullptr;
    face_->dpi_x = dpi_x;
  }
  const char32_t unicode = UnicodeOfSjis(code);
  const FT_UInt index = unicode != 0 ? FT_Get_Char_Index(face, unicode) : 0;
  // Hinted for one bit per dot and rendered so: crisp dots, as the pins print them.
  if (index == 0 ||
      FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    return nullptr;
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  glyph = std::make_unique<GlyphDots>();
  glyph->left = face->glyph->bitmap_left;
  glyph->top = face_->baseline - face->glyph->bitmap_top;
  glyph->advance = static_cast<int>(face->glyph->advance.x >> 6);
  // One column wider than the outline's bitmap: a pin's dot (about 0.2 mm) is wider than the
  // dot pitch (1/180 inch), so each dot also darkens the column right of it.
  glyph->width = static_cast<int>(bitmap.width) + 1;
  glyph->height = static_cast<int>(bitmap.rows);
  glyph->ink.resize(static_cast<std::size_t>(glyph->width) * glyph->height);
  for (int y = 0; y < glyph->height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::uint8_t* ink = glyph->ink.data() + static_cast<std::size_t>(y) * glyph->width;
    for (int x = 0; x + 1 < glyph->width; ++x) {
      if ((row[x / 8] >> (7 - x % 8)) & 1) ink[x] = ink[x + 1] = 1;
    }
  }
  return glyph.get();
}

}  // namespace keldo::preview
