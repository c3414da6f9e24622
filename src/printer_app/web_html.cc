/*
 * Encodes text or bytes for three places in a web page: HTML content, base64 data and a URL's
 * query value. Each function makes one pass over its input and returns a new string, empty for
 * empty input.
 */
#include "printer_app/web_html.h"

#include <cstdint>

namespace keldo {

std::string HtmlEscaped(std::string_view text) {
  std::string html;
  html.reserve(text.size());
  for (const char c : text) {
    // Each input character is looked at once, so the ampersands of the references added here are
    // not escaped again.
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      case '\'': html += "&#39;"; break;
      default: html += c;
    }
  }
  return html;
}

std::string Base64Of(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Every begun group of three bytes takes four digits: 5 bytes give (5 + 2) / 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended over its
    // neighbours where char is signed. The 24 bits are then cut into four digits of 6 bits: "Man"
    // becomes "TWFu".
    const std::uint32_t group =
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
        static_cast<unsigned char>(bytes[i + 2]);
    text += kDigits[group >> 18 & 63];
    text += kDigits[group >> 12 & 63];
    text += kDigits[group >> 6 & 63];
    text += kDigits[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One or two bytes are left over. The missing ones count as zero bits and padding fills the
    // group: "M" gives "TQ==" and "Ma" gives "TWE=".
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2)
      group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    text += kDigits[group >> 18 & 63];
    text += kDigits[group >> 12 & 63];
    text += rest == 2 ? kDigits[group >> 6 & 63] : '=';
    text += '=';
  }
  return text;
}

std::string UrlEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url;
  for (const char c : text) {
    // Bytes are encoded singly, so a UTF-8 character becomes several escapes: é is %C3%A9. The
    // unsigned value also keeps the kHex index within 0 to 15.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~';
    if (plain) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 15];
    }
  }
  return url;
}

}  // namespace keldo
