#pragma once

#include "platform/console.h"

namespace keldo {

// The size of the terminal on a descriptor (TIOCGWINSZ); zero rows when it does not say.
ScreenSize ReadTerminalSize(int fd);

// Records SIGWINCH from now on. The handler only sets a flag and restarts the call it
// interrupts, so a change of size never disturbs a wait.
void WatchTerminalSize();
// True once after each change of the terminal's size.
bool TakeTerminalResized();

}  // namespace keldo
