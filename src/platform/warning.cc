/*
 * Joins a warning's parts into one text: place, quoted datum, words. Each part puts its separator
 * in front of itself, and only when something precedes it.
 */
#include "platform/warning.h"

namespace keldo {
namespace {

// Appends a part of the place after the parts before it: "FILE: line 2, item 1".
void AppendPart(std::string& text, bool& first_number, const char* name, std::size_t number) {
  if (number == 0) return;
  text.append(first_number ? (text.empty() ? "" : ": ") : ", ");
  text.append(name).append(" ").append(std::to_string(number));
  first_number = false;
}

}  // namespace

std::string JoinedPlace(const WarningPlace& place) {
  std::string text = place.file;
  bool first_number = true;
  AppendPart(text, first_number, "line", place.line);
  AppendPart(text, first_number, "item", place.item);
  AppendPart(text, first_number, "row", place.row);
  return text;
}

std::string JoinedWarning(const Warning& warning) {
  std::string text = JoinedPlace(warning.place);
  // Tests presence, not content: an empty datum still appears as a pair of quotes.
  if (warning.datum) {
    if (!text.empty()) text.append(": ");
    text.append("\"").append(*warning.datum).append("\"");
  }
  if (!text.empty()) text.append(": ");
  return text.append(warning.words);
}

}  // namespace keldo
