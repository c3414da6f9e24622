#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace keldo::preview {

// A 5 by 8 glyph in columns, left to right; bit 0 of a column is its top row.
using Glyph = std::array<std::uint8_t, 5>;

// The glyph of a printable ASCII byte (0x20 to 0x7E); none for any other code, which the
// renderer draws as the outline of its cell.
std::optional<Glyph> AsciiGlyph(std::uint16_t code);

}  // namespace keldo::preview
