#pragma once

#include <string_view>

#include "settings/settings.h"

namespace keldo {

// Interprets the eleven slots, in order, into the settings; a later slot wins. A slot's one
// prefix "/" or "-" is removed from the slot itself. A number beyond 16 bits ends the run with
// error 6 naming the switch, and its line when slot_lines gives the line of each slot.
void ApplyOptions(ParameterList& parameters, Settings& settings,
                  const SlotLines* slot_lines = nullptr);

// Whether ApplyOptions reads the slot as a switch: its first character, after one prefix "/" or
// "-", is a switch letter. A slot that selects none changes nothing.
bool SelectsSwitch(std::string_view slot);

}  // namespace keldo
