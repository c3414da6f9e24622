#pragma once

#include <string>

#include "preview/raster.h"

namespace keldo::preview {

// Writes the raster as a 1-bit greyscale PNG whose pHYs chunk carries the printer's dots per
// inch, so that a viewer shows the page in its true proportions. Throws PreviewError naming the
// path when it cannot be written.
void WritePng(const Raster& raster, const std::string& path);

}  // namespace keldo::preview
