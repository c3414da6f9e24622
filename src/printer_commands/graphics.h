#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/run_error.h"
#include "printer_commands/command_set.h"
#include "printer_commands/print_line.h"

namespace keldo {

// Width of a wide element in dots: INT(narrowDots * 2.8) in single precision, which equals this
// integer form for every 16-bit narrowDots.
constexpr int WideDots(int narrowDots) { return 14 * narrowDots / 5; }

// Append the graphics commands of one bar or one space in the command set's bit images; its width
// class is the first character of pattern ("1" wide, anything else narrow). A negative
// narrowDots ends the run with error 5. Returns the element's width in columns of dots.
int AppendBar(std::int16_t narrowDots, const CommandSet& commands, std::string_view pattern,
              PrintLine& line);
int AppendSpace(std::int16_t narrowDots, const CommandSet& commands, std::string_view pattern,
                PrintLine& line);

// AppendBlanks' failures: error 5 for a negative count, 14 past the string limit.
[[noreturn, gnu::cold]] void ThrowNegativeMargin(int count);
[[noreturn, gnu::cold]] void ThrowBlanksTooLong();

// Append blanks, ending the run with error 5 for a negative count and 14 past the string limit.
// Inline: file mode calls it once an item.
inline void AppendBlanks(int count, PrintLine& line) {
  if (count < 0) ThrowNegativeMargin(count);
  const auto blanks = static_cast<std::size_t>(count);
  if (blanks > kStringLimit - line.size()) ThrowBlanksTooLong();
  line.append(blanks, ' ');
}

}  // namespace keldo
