/*
 * Blanks or lists the control bytes of a text; blanking works in place and keeps the length, so a
 * field already padded keeps its width.
 */
#include "printer/control_bytes.h"

namespace keldo {

void BlankControlBytes(char* bytes, std::size_t size) {
  for (std::size_t at = 0; at < size; ++at) {
    if (IsControlByte(static_cast<unsigned char>(bytes[at]))) bytes[at] = ' ';
  }
}

std::string ControlBytesOf(std::string_view bytes) {
  std::string found;
  for (const char byte : bytes) {
    if (IsControlByte(static_cast<unsigned char>(byte)) && found.find(byte) == std::string::npos) {
      found.push_back(byte);
    }
  }
  return found;
}

}  // namespace keldo
