#pragma once

#include <string_view>

#include "barcode/print_line.h"
#include "settings/settings.h"

namespace keldo {

// Width of a wide element in dots: INT(narrowDots * 2.8) in single precision, which equals this
// integer form for every 16-bit narrowDots.
constexpr int WideDots(int narrowDots) { return 14 * narrowDots / 5; }

// Append the graphics commands of one bar or one space; its width class is the first character
// of currentPattern ("1" wide, anything else narrow). A negative narrowDots ends the run with
// error 5.
void AppendBar(const Settings& settings, std::string_view currentPattern, PrintLine& line);
void AppendSpace(const Settings& settings, std::string_view currentPattern, PrintLine& line);

// Append blanks, ending the run with error 5 for a negative count and 14 past the string limit.
void AppendBlanks(int count, PrintLine& line);

}  // namespace keldo
