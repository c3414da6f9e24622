/*
 * Copies the text byte by byte: bytes from 0x80 up pass unchanged, and a newline becomes the four
 * characters \x0A.
 */
#include "preview/shown_text.h"

#include <cstdio>

namespace keldo::preview {

std::string Shown(const std::string& text) {
  std::string shown;
  for (char byte : text) {
    // Where char is signed, bytes from 0x80 up would otherwise compare below 0x20 and be escaped.
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 0x20 && code != 0x7F && code != '\\') {
      shown += byte;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
    shown += escaped;
  }
  return shown;
}

}  // namespace keldo::preview
