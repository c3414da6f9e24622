#pragma once

#include <span>
#include <string>

namespace keldo::preview {

// A font family to look for, and the Debian package that installs it.
struct FontChoice {
  const char* family;
  const char* package;
};

// A face in a font file (a collection holds several).
struct FontFile {
  std::string path;
  int index = 0;
};

// The file of the first of `choices` that fontconfig has. fontconfig falls back to another family
// without a word when the one asked for is missing: the family it returns is checked, and when
// none of the choices is installed PreviewError names their packages.
FontFile FindFontFile(std::span<const FontChoice> choices);

}  // namespace keldo::preview
