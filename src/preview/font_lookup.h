#pragma once

#include <string>

namespace keldo::preview {

// The file of a font family, found through fontconfig. fontconfig falls back to another family
// without a word when the one asked for is missing: the family it returns is checked, and a
// missing one throws PreviewError naming the package that installs it.
std::string FindFontFile(const std::string& family, const std::string& package);

}  // namespace keldo::preview
