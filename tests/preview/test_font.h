#pragma once

#include <memory>

#include "preview/font.h"

namespace keldo::preview {

// The font of the pages, loaded once for all the tests of a program.
inline Font& TestFont() {
  static const std::unique_ptr<Font> kFont = Font::Load();
  return *kFont;
}

}  // namespace keldo::preview
