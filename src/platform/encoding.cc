/*
 * Compares encoding names, picks the console's encoding and converts the program's own texts
 * between UTF-8 and CP932 with a converter opened for each call.
 */
#include "platform/encoding.h"

#include <algorithm>
#include <cctype>

namespace keldo {
bool SameEncoding(std::string_view a, std::string_view b) {
  auto canonical = [](std::string_view s) {
    std::string out;
    for (char c : s) {
      // The cast keeps bytes above 7F from reaching toupper as negative values, which it does not
      // allow.
      if (c != '-' && c != '_') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // "Shift_JIS" has become "SHIFTJIS" by here, so it equals "sjis": both end as "CP932".
    if (out == "WINDOWS31J" || out == "SJIS" || out == "SHIFTJIS" || out == "MSKANJI") out = "CP932";
    return out;
  };
  return canonical(a) == canonical(b);
}

std::string Sjis(std::string_view utf8) {
  EncodingConverter converter("CP932", "UTF-8");
  return converter.Convert(utf8);
}

std::string Utf8FromSjis(std::string_view sjis) {
  EncodingConverter converter("UTF-8", "CP932");
  return converter.Convert(sjis);
}

std::string ConsoleEncoding(const char* setting, const char* locale_codeset) {
  if (setting != nullptr && *setting != '\0') return setting;
  if (locale_codeset != nullptr) {
    static constexpr const char* kJapaneseCapable[] = {"UTF-8", "UTF8", "EUC-JP", "EUCJP",
                                                        "SHIFT_JIS", "SJIS", "CP932",
                                                        "WINDOWS-31J", "EUC-JP-MS"};
    for (const char* name : kJapaneseCapable) {
      // The locale's own spelling is returned, not the list's.
      if (SameEncoding(locale_codeset, name)) return locale_codeset;
    }
  }
  return "UTF-8";
}

}  // namespace keldo
