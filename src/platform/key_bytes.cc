/*
 * Measures how many bytes at the front of some input belong together, as one character or one key,
 * from the lead byte or the shape of an escape sequence.
 */
#include "platform/key_bytes.h"

#include "platform/shift_jis.h"
#include "platform/text_encoding.h"

namespace keldo {

std::size_t LeadLength(EncodingFamily family, unsigned char lead) {
  switch (family) {
    case EncodingFamily::kUtf8:
    case EncodingFamily::kUnknown:
      if (lead >= 0xF0 && lead <= 0xF4) return 4;
      if (lead >= 0xE0 && lead <= 0xEF) return 3;
      // C0 and C1 begin no valid UTF-8 character, so they count as one byte.
      if (lead >= 0xC2 && lead <= 0xDF) return 2;
      return 1;
    case EncodingFamily::kEucJp:
      if (lead == 0x8F) return 3;  // JIS X 0212
      if (lead == 0x8E || (lead >= 0xA1 && lead <= 0xFE)) return 2;
      return 1;
    case EncodingFamily::kCp932: return IsSjisLeadByte(lead) ? 2 : 1;
  }
  return 1;
}

std::size_t KeyLength(std::string_view encoding, unsigned char lead) {
  return LeadLength(FamilyOf(encoding), lead);
}

std::size_t EscapeKeyLength(std::string_view bytes) {
  if (bytes.size() < 2) return bytes.size();
  if (bytes[1] == 'O') return bytes.size() >= 3 ? 3 : bytes.size();
  if (bytes[1] != '[') return 1;
  // Starts after "[", which itself lies in the range of final bytes. For ESC "[15~" the "~" at
  // index 4 gives 5; with no final byte yet, all the bytes count.
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    if (bytes[i] >= 0x40 && bytes[i] <= 0x7E) return i + 1;
  }
  return bytes.size();
}

std::string_view FirstSjisCharacter(std::string_view text) {
  if (text.empty()) return text;
  return text.substr(0, SjisCharacterLength(text, 0));
}

}  // namespace keldo
