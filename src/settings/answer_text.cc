#include "settings/answer_text.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/shift_jis.h"

namespace keldo {
namespace {

// The characters of CP932 text, each one byte or a double-byte pair.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = SjisCharacterLength(text, pos);
    characters.push_back(text.substr(pos, length));
    pos += length;
  }
  return characters;
}

bool IsBlank(std::string_view c) { return c == " " || c == kFullWidthBlank; }

}  // namespace

std::optional<std::string> AnswerText(std::string_view typed) {
  const std::vector<std::string_view> characters = Characters(typed);
  std::size_t first = 0;
  while (first < characters.size() && (IsBlank(characters[first]) || characters[first] == "\t")) {
    ++first;
  }
  std::size_t last = characters.size();
  while (last > first && IsBlank(characters[last - 1])) --last;

  std::string answer;
  if (first < last && characters[first] == "\"") {
    std::size_t i = first + 1;
    for (; i < last && characters[i] != "\""; ++i) answer += characters[i];
    // After the closing quote only blanks may follow; those at the end are already gone.
    if (i < last && i + 1 < last) return std::nullopt;
    return answer;
  }
  for (std::size_t i = first; i < last; ++i) {
    if (characters[i] == ",") return std::nullopt;
    answer += characters[i];
  }
  return answer;
}

}  // namespace keldo
