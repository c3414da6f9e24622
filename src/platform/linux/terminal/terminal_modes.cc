/*
 * Both mode sets start from a copy of the user's, so settings not named here stay as they were.
 */
#include "platform/linux/terminal/terminal_modes.h"

namespace keldo {

termios RunModes(const termios& saved) {
  termios modes = saved;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  // A read waits for one byte, without a time limit.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

termios LineModes(const termios& saved) {
  termios modes = RunModes(saved);
  modes.c_lflag |= ICANON | ECHO;
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
  // Return sends CR, which ends a line only once turned into NL.
  modes.c_iflag |= ICRNL;
  modes.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
  return modes;
}

}  // namespace keldo
