#pragma once

#include <termios.h>

namespace keldo::terminal_release {

// What a stop (Ctrl+Z) gives back of the terminal before keldo stops: the user's modes, the
// scrolling region and the progress row, as at the end of a run. The console and the keyboard
// publish here what they hold, each piece only once the terminal has it; the SIGTSTP handler
// reads it. It gives the terminal back in the handler itself, so that keldo stops at once
// wherever it waits (a printer, a key, a typed line, the library of a CUPS job), and does only
// what is safe in a handler: tcsetattr and write(2) of escape sequences built in a fixed buffer,
// with SIGTTOU blocked, so that they never stop keldo once a shell has taken the terminal back.

// The modes to put back (the user's), on the keyboard's terminal; ReleaseModes once they are back.
void SetModesToGiveBack(int fd, const termios& saved);
void ReleaseModes();
// The terminal that the console writes escape sequences to; -1: none (plain lines, or the run is
// over).
void SetConsole(int fd);
// The bottom `rows`-th row is kept apart from the messages by the scrolling region; 0: not.
void ReserveBottomRow(int rows);
// The terminal's one saved cursor holds where the messages end (the abort question is shown).
void SetCursorSaved(bool saved);

// The handler's work: async-signal-safe.
void GiveBack();
// Also the handler's: the stop is over, the terminal must be taken again.
void MarkTakenAgain();
// True once after a stop gave the terminal back: the progress row is to be taken and drawn anew.
bool TakeTakenAgain();

}  // namespace keldo::terminal_release
