/*
 * Converts one CP932 code to a code point with an iconv converter opened and closed within the
 * call; a converter that cannot be opened also gives 0.
 */
#include "preview/unicode_of_sjis.h"

#include <iconv.h>

#include <cstddef>

namespace keldo::preview {

char32_t UnicodeOfSjis(std::uint16_t code) {
  // iconv holds the CP932 table; a font's glyphs are cached, so this runs once per character.
  const iconv_t converter = iconv_open("UTF-32LE", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  // A single byte lies in in[1]: 0x41 is stored as 00 41 and read from the second byte, while
  // 0x82A0 is read whole.
  char* in_at = code > 0xFF ? in : in + 1;
  std::size_t in_left = code > 0xFF ? 2 : 1;
  unsigned char out[4] = {};
  char* out_at = reinterpret_cast<char*>(out);
  std::size_t out_left = sizeof out;
  // Succeeds only if the input is used up and exactly one four-byte character comes out.
  const bool converted =
      iconv(converter, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1) &&
      in_left == 0 && out_left == 0;
  iconv_close(converter);
  if (!converted) return 0;
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 |
                               static_cast<char32_t>(out[3]) << 24);
}

}  // namespace keldo::preview
