#pragma once

#include <string_view>

#include "preview/page_model.h"

namespace keldo::preview {

// The command set a stream is written in, read from its first command that only one of the two
// sets has (keldo's set-up sequences start with ESC "c" "1" or ESC "@"); PC-PR when none is.
CommandSet DetectCommandSet(std::string_view stream);

// Lays out a printer byte stream on pages as the printer would print it. Any byte stream is
// accepted: commands the printer would not understand, truncated or oversized ones become
// warnings in the document, never failures.
Document ParseStream(std::string_view stream, CommandSet set);

}  // namespace keldo::preview
