#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace keldo {

// CP932 bytes from data or arguments, made safe for a diagnostic line on a terminal: control
// bytes and bytes that are not CP932 text become \xNN, so a data file cannot send escape
// sequences; text wider than `columns` (a double-byte character takes two) is cut, ending in "...".
// `columns` is at least 3, the width of "...".
std::string SafeText(std::string_view cp932, std::size_t columns = 80);

}  // namespace keldo
