#pragma once

#include <string>
#include <string_view>

namespace keldo {

// The path of an existing entry for a name given without case, as the old system's file names
// had none: each part of the path is looked up exactly first and, when it does not exist, among
// its directory's entries that equal it with ASCII letters compared without case. One such entry
// is used; two or more end the run with error 64, none with 53 (the last part) or 76 (a
// directory). The name is in the console encoding.
std::string LookUpName(std::string_view name);

}  // namespace keldo
