/*
 * Formats an integer and passes it to Write.
 */
#include "platform/console.h"

#include <string>

namespace keldo {

void Console::WriteInteger(int value) {
  std::string text = value < 0 ? "-" : " ";
  // Widened before negation: the lowest int has no positive int counterpart.
  text += std::to_string(value < 0 ? -static_cast<long>(value) : value);
  text += ' ';
  Write(text);
}

}  // namespace keldo
