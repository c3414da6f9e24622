#include "platform/safe_text.h"

#include <cstdio>

#include "platform/cp932_characters.h"
#include "platform/shift_jis.h"

namespace keldo {
namespace {

constexpr std::string_view kEllipsis = "...";

void AppendEscaped(std::string_view bytes, std::string& out) {
  for (const char c : bytes) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
    out += escaped;
  }
}

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool IsEscapeAt(std::string_view text, std::size_t at) {
  return at + 3 < text.size() && text[at + 1] == 'x' && IsUpperHexDigit(text[at + 2]) &&
         IsUpperHexDigit(text[at + 3]);
}

// One shown unit of the text at `at`: its bytes as shown, and the bytes it takes.
struct Shown {
  std::string text;
  std::size_t bytes;
};

Shown ShowAt(std::string_view cp932, std::size_t at) {
  const auto byte = static_cast<unsigned char>(cp932[at]);
  if (SjisCharacterLength(cp932, at) == 2) {
    const auto trail = static_cast<unsigned char>(cp932[at + 1]);
    if (IsCp932Character(byte, trail)) return {std::string(cp932.substr(at, 2)), 2};
    if (IsSjisTrailByte(trail)) {
      // A pair that is no character: its trail byte belongs to it, and must not be shown as
      // ASCII or join the byte after it.
      Shown shown{{}, 2};
      AppendEscaped(cp932.substr(at, 2), shown.text);
      return shown;
    }
  }
  // An escape that a converter made before (a byte that was no console text) is not cut apart.
  if (byte == '\\' && IsEscapeAt(cp932, at)) return {std::string(cp932.substr(at, 4)), 4};
  const bool printable = (byte >= 0x20 && byte < 0x7F) || IsSjisHalfWidthKana(byte);
  if (printable) return {std::string(1, static_cast<char>(byte)), 1};
  Shown shown{{}, 1};
  AppendEscaped(cp932.substr(at, 1), shown.text);
  return shown;
}

}  // namespace

std::string SafeText(std::string_view cp932, std::size_t columns) {
  std::string out;
  std::size_t width = 0;
  std::size_t cut = std::string::npos;  // where "..." would start once the text is too wide
  for (std::size_t at = 0; at < cp932.size();) {
    Shown shown = ShowAt(cp932, at);
    at += shown.bytes;
    // A double-byte character is two columns wide, like its two bytes.
    const std::size_t shown_width = shown.text.size();
    if (cut == std::string::npos && width + shown_width > columns - kEllipsis.size()) {
      cut = out.size();
    }
    width += shown_width;
    if (width > columns) {
      out.erase(cut);
      out += kEllipsis;
      return out;
    }
    out += shown.text;
  }
  return out;
}

}  // namespace keldo
