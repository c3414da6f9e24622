#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace keldo {

// Where in the data a warning points: the data file, a line of it, an item or a row. Each part
// that is 0 or empty is not named.
struct WarningPlace {
  std::string file;  // as diagnostics name the data file (shown safely)
  std::size_t line = 0;
  std::size_t item = 0;  // the item's number in the file
  std::size_t row = 0;   // the printed row's number

  bool operator==(const WarningPlace&) const = default;
};

// One of keldo's warnings in its parts, each shown safely (CP932); each front door puts them
// together in its own form, so that none is parsed back.
struct Warning {
  WarningPlace place{};
  std::optional<std::string> datum{};  // the bytes it is about, quoted when shown
  std::string words{};                 // what it says

  bool operator==(const Warning&) const = default;
};

// The place as one text: FILE: line L, item I (row R in place of the line and the item), the
// parts that are absent left out with their separators; empty when no part is named.
std::string JoinedPlace(const WarningPlace& place);

// The warning as one text: FILE: line L, item I: "DATUM": WORDS (row R in place of the line and
// the item), the parts that are absent left out with their separators.
std::string JoinedWarning(const Warning& warning);

}  // namespace keldo
