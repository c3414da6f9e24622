/*
 * Resolves encoding names and converts strings between CP932 and UTF-8. A name is folded and
 * looked up in one constant alias table; family, sameness and usability all start from that
 * lookup, and the choice of the console encoding rests on usability. Each conversion builds its
 * own converter, so calls share no state.
 */
#include "platform/text_encoding.h"

#include <cctype>

namespace keldo {
namespace {

struct Alias {
  std::string_view name;       // upper case, without "-" and "_"
  std::string_view canonical;  // the one name of its encoding
  EncodingFamily family;
};

// The one list of encoding names: every name of an encoding that keldo knows.
constexpr Alias kAliases[] = {
    {"UTF8", "UTF-8", EncodingFamily::kUtf8},
    {"CP932", "CP932", EncodingFamily::kCp932},
    {"WINDOWS31J", "CP932", EncodingFamily::kCp932},
    {"SJIS", "CP932", EncodingFamily::kCp932},
    {"SHIFTJIS", "CP932", EncodingFamily::kCp932},
    {"MSKANJI", "CP932", EncodingFamily::kCp932},
    {"EUCJP", "EUC-JP", EncodingFamily::kEucJp},
    {"EUCJPMS", "EUC-JP-MS", EncodingFamily::kEucJp},
};

// "Shift_JIS" and "shift-jis" both become "SHIFTJIS", the table's spelling. The cast matters
// because toupper is undefined for negative char values.
std::string Folded(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c != '-' && c != '_') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

const Alias* AliasOf(std::string_view name) {
  const std::string folded = Folded(name);
  for (const Alias& alias : kAliases) {
    if (alias.name == folded) return &alias;
  }
  return nullptr;
}

}  // namespace

EncodingFamily FamilyOf(std::string_view name) {
  const Alias* alias = AliasOf(name);
  return alias != nullptr ? alias->family : EncodingFamily::kUnknown;
}

bool SameEncoding(std::string_view a, std::string_view b) {
  const Alias* alias_a = AliasOf(a);
  const Alias* alias_b = AliasOf(b);
  // Compares canonical names, not families: EUC-JP and EUC-JP-MS share a family but count as
  // different.
  if (alias_a != nullptr && alias_b != nullptr) return alias_a->canonical == alias_b->canonical;
  // Names outside the table are the same when their folded spellings match.
  return Folded(a) == Folded(b);
}

bool IsUsableEncoding(std::string_view name) {
  return FamilyOf(name) != EncodingFamily::kUnknown && ConverterOpens(std::string(name));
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
  if (setting != nullptr && *setting != '\0') {
    // A setting that is present but unusable gives UTF-8 without trying the locale; a usable one
    // is returned as spelled, not in canonical form.
    return IsUsableEncoding(setting) ? setting : "UTF-8";
  }
  // The locale's character set when it can show Japanese.
  if (locale_codeset != nullptr && IsUsableEncoding(locale_codeset)) {
    return locale_codeset;
  }
  return "UTF-8";
}

}  // namespace keldo
