/*
 * Finds the characters of a datum that the bars leave out and words the warning about them. The
 * constructor fills a table with one entry per byte value, and the checks read that instead of the
 * symbol table. LeavesOut gives the quick yes or no, while Of collects the characters and the
 * warnings are built on its result. FileWarningAbout also keeps state: its UTF-8 hint is given
 * once per object.
 */
#include "run/left_out_bytes.h"

#include <algorithm>
#include <cstddef>

#include "platform/safe_text.h"
#include "platform/shift_jis.h"

namespace keldo {

LeftOutBytes::LeftOutBytes(const SymbolTable& symbols, const Code39Options& options) {
  for (int byte = 0; byte < 256; ++byte) {
    carried_[byte] =
        options.full_ascii ? byte < 0x80 : !LookupPattern(symbols, static_cast<char>(byte)).empty();
  }
}

// The views returned point into data, so they must not outlive its bytes.
std::vector<std::string_view> LeftOutBytes::Of(std::string_view data) const {
  std::vector<std::string_view> left_out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const std::size_t length = StartsWithSjisPair(data.substr(i)) ? 2 : 1;
    const std::string_view character = data.substr(i, length);
    // With the loop's own ++i this passes the whole character: a pair at 4 moves i to 5, and the
    // next round starts at 6.
    i += length - 1;
    // The second byte of a pair can have an ASCII value, so the table is asked about single bytes
    // only.
    if (length == 1 && carried_[static_cast<unsigned char>(character[0])]) continue;
    if (std::find(left_out.begin(), left_out.end(), character) == left_out.end()) {
      left_out.push_back(character);
    }
  }
  return left_out;
}

bool LeftOutBytes::LeavesOut(std::string_view data) const {
  // Without a branch per byte: an item is almost always all carried. A Shift-JIS pair begins
  // with a lead byte, which is never carried.
  bool all_carried = true;
  for (const char c : data) all_carried &= carried_[static_cast<unsigned char>(c)];
  return !all_carried;
}

Warning LeftOutBytes::WarningAbout(std::string_view data, const WarningPlace& place) const {
  Warning warning;
  warning.place = place;
  warning.datum = SafeText(data);
  std::string& words = warning.words;
  words = "not in Code 39, left out of the bars:";
  // ASCII alone is left out only when full ASCII is off, and full ASCII carries every ASCII byte.
  const std::vector<std::string_view> left_out = Of(data);
  // Starts false for an empty list, or the full-ASCII hint would follow a warning that names no
  // character.
  bool all_ascii = !left_out.empty();
  for (const std::string_view character : left_out) {
    words.append(" ").append(SafeText(character));
    all_ascii &= static_cast<unsigned char>(character[0]) < 0x80;
  }
  if (all_ascii) words.append(" (KELDO_CODE39=full-ascii carries them)");
  return warning;
}

Warning LeftOutBytes::FileWarningAbout(std::string_view data, const WarningPlace& place,
                                       bool read_as_cp932) {
  Warning warning = WarningAbout(data, place);
  // The flag is tested before the scan, so once the hint has been given no later item is scanned
  // for UTF-8.
  if (read_as_cp932 && !utf8_hinted_ && IsUtf8BeyondAscii(data)) {
    warning.words.append(" (the file looks like UTF-8: KELDO_DATA_ENCODING=UTF-8)");
    utf8_hinted_ = true;
  }
  return warning;
}

bool IsUtf8BeyondAscii(std::string_view bytes) {
  bool beyond_ascii = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The lengths and ranges of well-formed UTF-8: no overlong form, no surrogate, nothing past
    // U+10FFFF.
    std::size_t length = 0;
    // These bounds hold for the second byte alone; the later ones may be anything from 0x80 to
    // 0xBF. E0 80 80 fails here because its second byte is below 0xA0.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // A character cut off by the end of the data makes the whole not UTF-8. i is below the size
    // here, so the subtraction cannot wrap.
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    beyond_ascii = true;
    i += length;
  }
  return beyond_ascii;
}

}  // namespace keldo
