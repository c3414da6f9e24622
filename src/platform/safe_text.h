#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace keldo {

// CP932 bytes from data or arguments, made safe for a diagnostic line on a terminal: only
// printable ASCII, half-width katakana and the characters of CP932 stay text; every other byte
// (control bytes, a lead byte without its trail byte, an unassigned pair: both its bytes) becomes
// \xNN, so a data file cannot send escape sequences, nor a byte that a terminal takes as a
// control or that joins the text after it. Text wider than `columns` (a double-byte character
// takes two) is cut, ending in "...". `columns` is at least 3, the width of "...".
std::string SafeText(std::string_view cp932, std::size_t columns = 80);

}  // namespace keldo
