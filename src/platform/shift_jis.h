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

// The half-width counterpart of the full-width character lead, trail that keldo reads as ASCII in
// numbers: the blank, the digits, the Latin letters and ".", "+", "-", "&"; 0 for any other.
constexpr char HalfWidthCounterpart(unsigned char lead, unsigned char trail) {
  const unsigned code = static_cast<unsigned>(lead) << 8 | trail;
  if (code >= 0x824F && code <= 0x8258) return static_cast<char>('0' + (code - 0x824F));
  if (code >= 0x8260 && code <= 0x8279) return static_cast<char>('A' + (code - 0x8260));
  if (code >= 0x8281 && code <= 0x829A) return static_cast<char>('a' + (code - 0x8281));
  switch (code) {
    case 0x8140: return ' ';
    case 0x8144: return '.';
    case 0x817B: return '+';
    case 0x817C: return '-';
    case 0x8195: return '&';
    default: return 0;
  }
}

// True when bytes begin with a full-width digit ("０" to "９").
constexpr bool StartsWithFullWidthDigit(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  const char counterpart = HalfWidthCounterpart(static_cast<unsigned char>(bytes[0]),
                                                static_cast<unsigned char>(bytes[1]));
  return counterpart >= '0' && counterpart <= '9';
}

static_assert(HalfWidthCounterpart(static_cast<unsigned char>(kFullWidthBlank[0]),
                                   static_cast<unsigned char>(kFullWidthBlank[1])) == ' ');

// True for a half-width katakana byte (JIS X 0201), one cell wide like ASCII.
constexpr bool IsSjisHalfWidthKana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

}  // namespace keldo
