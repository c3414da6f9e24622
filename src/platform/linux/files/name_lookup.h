#pragma once

#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace keldo {

// The two conversions of a file name: from CP932 to the console encoding for the system, and back
// as the command line converts an argument (text that converts, other bytes as they are).
struct NameConverters {
  EncodingConverter& to_console;
  EncodingConverter& from_console;
};

// The path of an existing entry for a name given without case, as the old system's file names
// had none. The name is CP932 as keldo holds it: text converted from the console, and bytes that
// were no text of it (café, emoji) as they were. Each part of the path is looked up exactly first
// (as console text, then by its own bytes) and, when it does not exist, among its directory's
// entries whose names, converted as the command line converts them, equal it with ASCII letters
// compared without case (a double-byte character exactly). An entry equal byte for byte is
// taken first; else one such entry is used; two or more end the run with error 64, none with 53
// (the last part) or 76 (a directory).
std::string LookUpName(std::string_view name, const NameConverters& converters);

}  // namespace keldo
