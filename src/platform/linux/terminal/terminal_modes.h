#pragma once

#include <termios.h>

namespace keldo {

// The terminal modes while keldo holds the terminal, made from the user's own: single keys without
// echo, signal keys on (so that Ctrl+C and Ctrl+\ reach a blocked run), typed-ahead input kept at
// a signal, flow control off so that Ctrl+S arrives as a byte.
termios RunModes(const termios& saved);

// The modes while a line is typed: the terminal's line editor with echo, Return ending the line,
// control keys not echoed as ^C.
termios LineModes(const termios& saved);

}  // namespace keldo
