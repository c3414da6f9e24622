#pragma once

#include <string>

namespace keldo::preview {

// Decoded text as keldo-preview prints it: a control byte or a backslash (which only full-ASCII
// pairs give) as \xNN, so that one barcode stays one line and sends the terminal nothing.
std::string Shown(const std::string& text);

}  // namespace keldo::preview
