#pragma once

#include <string>
#include <string_view>

#include "settings/settings.h"

namespace keldo {

// The command tail as the run takes it: leading blanks skipped, cut at the first CR or NUL, ASCII
// letters upper-cased except the second byte of a Shift-JIS double-byte character.
std::string CommandTail(std::string_view raw_tail);

// The data file's name as the user wrote it on the command line: the name that the F switch gives,
// with its letters in the case written, for diagnostics.
std::string WrittenFileName(std::string_view raw_tail);

// Cuts the tail at blanks into at most ten switches, stored in slots 0 upward.
void SplitCommandLine(std::string_view tail, ParameterList& parameters);

}  // namespace keldo
