#pragma once

#include <cstdint>
#include <string_view>

namespace keldo::test {

// The width of a printed line in 1/1440 inch as the printer moves across it, read from its bytes
// command by command: each graphics command of the command set printerType selects (0 PC-PR,
// any other ESC/P) its columns of dots, every other byte a text cell. What is no whole command
// counts as text, and the line is never read past its end. The tests' own reading, to check the
// widths keldo sums as it builds a row.
std::uint64_t LineUnits(std::string_view line, std::int16_t printerType);

}  // namespace keldo::test
