#pragma once

#include <cstdint>
#include <string_view>

namespace keldo {

// The number at the start of a switch value or an answer, as a 16-bit integer: blanks inside a
// decimal number are passed over, full-width digits and signs count, exponents E and D, &H hex and
// &O octal; halves go to the even neighbour. Beyond 16 bits the run ends with error 6.
std::int16_t IntegerValue(std::string_view text);

}  // namespace keldo
