#pragma once

#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace keldo::preview {

// Names from the command line and the file system (the stream, the pages, the font) shown as
// keldo shows them: the characters that CP932 and the console encoding both have stay text,
// control bytes (a newline, an escape sequence) and bytes that are no text become \xNN, so that
// a name sends the terminal nothing and one line stays one line.
class ShownNames {
 public:
  explicit ShownNames(const std::string& console_encoding);

  // For a message: cut to 80 columns, as keldo's are.
  std::string InMessage(std::string_view name);
  // Whole, for standard output, where the name is the result.
  std::string Whole(std::string_view name);

 private:
  std::string Cut(std::string_view name, std::size_t columns);

  EncodingConverter to_sjis_;
  EncodingConverter to_console_;
};

}  // namespace keldo::preview
