/*
 * Converts each text whole and writes it to descriptor 2 at once, buffering nothing between calls.
 */
#include "platform/linux/terminal/standard_error_output.h"

#include <unistd.h>

#include "platform/linux/terminal/write_all.h"

namespace keldo {

void StandardErrorOutput::Write(std::string_view text) {
  const std::string bytes = converter_.Convert(text);
  WriteAll(STDERR_FILENO, bytes.data(), bytes.size());
}

}  // namespace keldo
