#include "platform/error_messages.h"

#include <string_view>

#include "platform/encoding.h"
#include "platform/error_table.h"

namespace keldo {

std::string ErrorMessage(int number) {
  for (const ErrorMessageEntry& message : kErrorMessages) {
    if (message.number == number) return Sjis(message.text);
  }
  return "(ERR=" + std::to_string(number) + ")";
}

}  // namespace keldo
