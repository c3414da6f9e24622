#pragma once

#include <cstddef>
#include <string_view>

namespace keldo {

// The byte classes of Shift-JIS, pure and without a library: keldo and keldo-preview both walk
// byte strings in which a double-byte character counts as two.

// True for a Shift-JIS lead byte: the first byte of a double-byte character.
constexpr bool IsSjisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// True for a byte that may follow a lead byte as the second byte of a double-byte character.
constexpr bool IsSjisTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// True when bytes begin with a double-byte character: a lead byte followed by a trail byte. A
// lead byte at the end, or before a byte that cannot follow it, is a byte of its own.
constexpr bool StartsWithSjisPair(std::string_view bytes) {
  return bytes.size() >= 2 && IsSjisLeadByte(static_cast<unsigned char>(bytes[0])) &&
         IsSjisTrailByte(static_cast<unsigned char>(bytes[1]));
}

// The length of the character at `at` as the system walks CP932 text: 2 for a lead byte with a
// byte after it (whatever that byte is), 1 for any other byte. Where only a true pair counts as
// one character, StartsWithSjisPair tells.
constexpr std::size_t SjisCharacterLength(std::string_view bytes, std::size_t at) {
  return IsSjisLeadByte(static_cast<unsigned char>(bytes[at])) && at + 1 < bytes.size() ? 2 : 1;
}

// The full-width blank (U+3000 in CP932), a blank like " " where the system trims text.
inline constexpr std::string_view kFullWidthBlank = "\x81\x40";

// True when bytes hold the full-width blank at `at`.
constexpr bool IsFullWidthBlankAt(std::string_view bytes, std::size_t at) {
  return bytes.substr(at).starts_with(kFullWidthBlank);
}

// True for a half-width katakana byte (JIS X 0201), one cell wide like ASCII.
constexpr bool IsSjisHalfWidthKana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

}  // namespace keldo
