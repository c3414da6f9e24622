#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/settings.h"

namespace keldo {

// The option switches: each letter and the setting it gives its value to, a text or a number.
struct Switch {
  char letter;                     // upper case; the lower-case letter selects it too
  std::string Settings::*text;     // D, F: the rest of the slot as it stands
  std::int16_t Settings::*number;  // the others: the rest of the slot as IntegerValue reads it
};

inline constexpr std::array<Switch, 8> kSwitches = {{
    {'D', &Settings::barcodeData, nullptr},
    {'F', &Settings::dataFileName, nullptr},
    {'E', nullptr, &Settings::printerType},
    {'H', nullptr, &Settings::barHeightLines},
    {'N', nullptr, &Settings::narrowDots},
    {'S', nullptr, &Settings::showDigits},
    {'K', nullptr, &Settings::marginColumns},
    {'R', nullptr, &Settings::codesPerRow},
}};

// The switch that a slot's first character selects, in either case; nullptr for none.
constexpr const Switch* SwitchOf(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (const Switch& s : kSwitches) {
    if (s.letter == letter) return &s;
  }
  return nullptr;
}

}  // namespace keldo
