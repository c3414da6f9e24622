#pragma once

namespace keldo {

// True when a lead byte and a trail byte form a character of CP932 (Microsoft's code page 932:
// JIS X 0208, the NEC special characters and the IBM extensions). Pairs of the user-defined area
// (lead bytes F0 to F9) and the unassigned codes between the rows are not characters: a terminal
// would show them as something else, or nothing.
bool IsCp932Character(unsigned char lead, unsigned char trail);

}  // namespace keldo
