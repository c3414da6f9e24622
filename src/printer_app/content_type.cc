/*
 * Sorts an untyped document by its first bytes, looking for the data file's separator before it
 * tests for text, since a data file may pass as text too.
 */
#include "printer_app/content_type.h"

#include <algorithm>

namespace keldo {
namespace {

constexpr std::string_view kSeparator = "**********";

bool IsTextByte(unsigned char byte) {
  // Bytes from 0x80 up pass, so text in UTF-8 or another multibyte encoding counts as text.
  return (byte >= 0x20 && byte != 0x7F) || byte == '\t' || byte == '\n' || byte == '\r' ||
         byte == '\f';
}

}  // namespace

const char* FormatOfContent(std::string_view head) {
  head = head.substr(0, kTypedHead);
  if (head.find(kSeparator) != std::string_view::npos) return kKeldoDataFormat;
  // all_of is true for an empty range, so an empty document would otherwise be typed as text.
  if (head.empty()) return nullptr;
  const bool text = std::all_of(head.begin(), head.end(),
                                [](char c) { return IsTextByte(static_cast<unsigned char>(c)); });
  return text ? kTextFormat : nullptr;
}

}  // namespace keldo
