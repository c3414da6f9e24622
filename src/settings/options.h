#pragma once

#include "settings/settings.h"

namespace keldo {

// Interprets the eleven slots, in order, into the settings; a later slot wins. A slot's one
// prefix "/" or "-" is removed from the slot itself.
void ApplyOptions(ParameterList& parameters, Settings& settings);

}  // namespace keldo
