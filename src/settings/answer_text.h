#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldo {

// The answer in a typed line (CP932): leading blanks and tabs and trailing blanks removed, a
// full-width blank counting as a blank; an answer that begins with a double quote is the text up
// to the next one, without the quotes. Nothing when the line is refused: a comma outside double
// quotes, or anything but blanks after the closing quote. The case is never changed.
std::optional<std::string> AnswerText(std::string_view typed);

}  // namespace keldo
