#pragma once

#include <array>
#include <cstdint>

#include "preview/page_model.h"

namespace keldo::preview {

// What an escape (ESC x) or FS sequence does to the printed page.
enum class Action : std::uint8_t {
  kIgnore,          // understood, but changes nothing the preview draws (emphasis, fonts...)
  kReset,           // initialise: 10 cpi, 1/6 inch lines
  kPitch,           // value: the cell width in horizontal units
  kLineSpacing,     // value: the line pitch in vertical units
  kLineSpacing180,  // ESC/P ESC "3" n: n/180 inch
  kLineSpacing60,   // ESC/P ESC "A" n: n/60 inch
  kFeed180,         // ESC/P ESC "J" n: feed n/180 inch now
  kAbsolute60,      // ESC/P ESC "$" nL nH: to column (nL + 256 nH)/60 inch
  kRepeatColumn,    // PC-PR ESC "U"/"V" nnnn: one column repeated; value: its bytes (3 or 1)
  kBitImage,        // ESC/P ESC "*" m nL nH and data
  kBitImage8,       // ESC/P ESC "K" "L" "Y" "Z" nL nH and 8-pin data; value: dots per inch
};

struct Command {
  char code;
  Action action;
  int params = 0;  // bytes after the command letter, for the plain commands
  int value = 0;
};

inline constexpr int kPica = kUnitsPerInchX / 10;
inline constexpr int kElite = kUnitsPerInchX / 12;
inline constexpr int kSixthInch = kUnitsPerInchY / 6;
inline constexpr int kEighthInch = kUnitsPerInchY / 8;

// NEC PC-PR escape commands.
inline constexpr std::array kPcprEscape = {
    Command{'c', Action::kReset, 1},  // ESC "c" "1": software reset
    Command{'N', Action::kPitch, 0, kPica},
    Command{'E', Action::kPitch, 0, kElite},
    Command{'Q', Action::kPitch, 0, kUnitsPerInchX * 7 / 120},  // condensed, 17.1 cpi
    Command{'A', Action::kLineSpacing, 0, kSixthInch},
    Command{'B', Action::kLineSpacing, 0, kEighthInch},
    Command{'U', Action::kRepeatColumn, 0, 3},  // a 24-pin column, repeated nnnn times
    Command{'V', Action::kRepeatColumn, 0, 1},  // an 8-pin column, repeated nnnn times
    Command{'!', Action::kIgnore},
    Command{'"', Action::kIgnore},  // emphasis on, off
    Command{'X', Action::kIgnore},
    Command{'Y', Action::kIgnore},  // underline on, off
};
inline constexpr std::array kPcprFs = {
    Command{'C', Action::kIgnore},  // FS "C": part of the set-up sequence
};

// Epson ESC/P escape commands.
inline constexpr std::array kEscpEscape = {
    Command{'@', Action::kReset},
    Command{'P', Action::kPitch, 0, kPica},
    Command{'M', Action::kPitch, 0, kElite},
    Command{'g', Action::kPitch, 0, kUnitsPerInchX / 15},
    Command{'0', Action::kLineSpacing, 0, kEighthInch},
    Command{'2', Action::kLineSpacing, 0, kSixthInch},
    Command{'3', Action::kLineSpacing180, 1},
    Command{'A', Action::kLineSpacing60, 1},
    Command{'J', Action::kFeed180, 1},
    Command{'$', Action::kAbsolute60, 2},
    Command{'*', Action::kBitImage},
    Command{'K', Action::kBitImage8, 0, 60},
    Command{'L', Action::kBitImage8, 0, 120},
    Command{'Y', Action::kBitImage8, 0, 120},
    Command{'Z', Action::kBitImage8, 0, 240},
    Command{'E', Action::kIgnore},
    Command{'F', Action::kIgnore},
    Command{'G', Action::kIgnore},
    Command{'H', Action::kIgnore},
    Command{'4', Action::kIgnore},
    Command{'5', Action::kIgnore},
    Command{'U', Action::kIgnore, 1},
    Command{'x', Action::kIgnore, 1},
    Command{'l', Action::kIgnore, 1},
    Command{'Q', Action::kIgnore, 1},
    Command{'t', Action::kIgnore, 1},
    Command{'k', Action::kIgnore, 1},
    Command{'-', Action::kIgnore, 1},
    Command{'W', Action::kIgnore, 1},
    Command{'!', Action::kIgnore, 1},
    Command{'p', Action::kIgnore, 1},
};
inline constexpr std::array kEscpFs = {
    Command{'S', Action::kIgnore, 2},  // FS "S" n1 n2: kanji spacing
    Command{'&', Action::kIgnore},     // kanji mode on
    Command{'.', Action::kIgnore},     // kanji mode off
};

// The bit-image modes of ESC/P ESC "*": density and bytes of one column. 48-pin modes (6 bytes)
// are skipped with a warning: the preview draws one 24-pin band per line.
struct BitImageMode {
  int mode;
  int dpi;
  int bytes;
};
inline constexpr std::array kEscpBitImageModes = {
    BitImageMode{0, 60, 1},   BitImageMode{1, 120, 1},  BitImageMode{2, 120, 1},
    BitImageMode{3, 240, 1},  BitImageMode{4, 80, 1},   BitImageMode{6, 90, 1},
    BitImageMode{32, 60, 3},  BitImageMode{33, 120, 3}, BitImageMode{38, 90, 3},
    BitImageMode{39, 180, 3}, BitImageMode{40, 360, 3}, BitImageMode{71, 180, 6},
    BitImageMode{72, 360, 6}, BitImageMode{73, 360, 6},
};

}  // namespace keldo::preview
