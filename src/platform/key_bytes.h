#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace keldo {

// How many bytes the character that starts with `lead` takes in an encoding family (UTF-8 for an
// unknown one); a byte that starts no character counts as one.
std::size_t LeadLength(EncodingFamily family, unsigned char lead);

// How many bytes the character that starts with `lead` takes in the console encoding (UTF-8,
// EUC-JP or CP932 by any of their names), so that one key is read whole. A byte that starts no
// character counts as one.
std::size_t KeyLength(std::string_view encoding, unsigned char lead);

// How many of the bytes, which start with ESC, are one key: a cursor or function key sends ESC
// "[" parameters and a final byte, or ESC "O" and one byte; ESC alone is one byte.
std::size_t EscapeKeyLength(std::string_view bytes);

// The first character of CP932 text: one byte, or two for a double-byte character.
std::string_view FirstSjisCharacter(std::string_view text);

}  // namespace keldo
