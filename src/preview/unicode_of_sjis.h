#pragma once

#include <cstdint>

namespace keldo::preview {

// The Unicode character of a Shift-JIS (CP932) character: a byte, or lead << 8 | trail for a
// pair; 0 when the code is no character.
char32_t UnicodeOfSjis(std::uint16_t code);

}  // namespace keldo::preview
