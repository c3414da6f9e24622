#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/byte_words.h"

namespace keldo {

// The bytes that steer a printer instead of printing: C0 (a form feed ejects the page, ESC and FS
// begin commands that take the bytes after them, the line end included) and DEL. Those of a datum
// never reach the text line. No Shift-JIS trail byte is one, so a byte-by-byte test is exact in
// CP932 text.
constexpr bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Checked for every datum, so inline and a word at a time.
inline bool HoldsControlBytes(std::string_view bytes) {
  return AnyByte(bytes, [](auto word) {
    return byte_words::BytesBelow(word, 0x20) | byte_words::BytesEqual(word, 0x7F);
  });
}

// Each control byte of bytes becomes a blank.
void BlankControlBytes(char* bytes, std::size_t size);

// Each control byte of bytes once, in the order of the bytes.
std::string ControlBytesOf(std::string_view bytes);

}  // namespace keldo
