#pragma once

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/step_boundary.h"
#include "settings/settings.h"

namespace keldo {

// The usage text, the question whether to set up by dialogue, and the six questions that write
// printerType, marginColumns, barHeightLines, narrowDots, showDigits and barcodeData. A no ends the
// run as a normal end (RunStop kDeclined) before anything reaches the printer.
void RunDialogue(Console& console, Keyboard& keyboard, StepBoundary& steps, Settings& settings);

}  // namespace keldo
