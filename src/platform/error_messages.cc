/*
 * Looks an error number up in kErrorMessages and converts its text to CP932; a number without a
 * row, such as 7, gives "(ERR=7)" alone.
 */
#include "platform/error_messages.h"

#include <string_view>

#include "platform/error_table.h"
#include "platform/text_encoding.h"

namespace keldo {

std::string ErrorMessage(int number) {
  for (const ErrorMessageEntry& message : kErrorMessages) {
    if (message.number == number) return Sjis(message.text);
  }
  return "(ERR=" + std::to_string(number) + ")";
}

}  // namespace keldo
