/*
 * Checks the two terminal settings derived from a user's own: RunModes for reading single keys and
 * LineModes for typing a line, both with the signal keys left working.
 */
#include "platform/linux/terminal/terminal_modes.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// A user's terminal as a shell leaves it: line editing, echo, flow control.
termios UserModes() {
  termios modes{};
  modes.c_iflag = ICRNL | IXON;
  modes.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | IEXTEN;
  // Deliberately unlike the run modes: 0 and 5 would let a read return empty after half a second,
  // so RunModes must set 1 and 0 itself to wait for a key.
  modes.c_cc[VMIN] = 0;
  modes.c_cc[VTIME] = 5;
  return modes;
}

TEST(TerminalModesTest, RunModesTakeSingleKeysAndKeepSignalKeys) {
  const termios run = RunModes(UserModes());
  EXPECT_EQ(run.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(run.c_lflag & (ISIG | NOFLSH), ISIG | NOFLSH);
  EXPECT_EQ(run.c_iflag & IXON, 0u);
  EXPECT_EQ(run.c_cc[VMIN], 1);
  EXPECT_EQ(run.c_cc[VTIME], 0);
}

TEST(TerminalModesTest, LineModesUseTheLineEditorWithEcho) {
  const termios line = LineModes(UserModes());
  EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | NOFLSH), ICANON | ECHO | ISIG | NOFLSH);
  EXPECT_EQ(line.c_lflag & ECHOCTL, 0u);
  EXPECT_EQ(line.c_iflag & (IXON | ICRNL), tcflag_t{ICRNL});
  EXPECT_EQ(line.c_lflag & (ECHOE | ECHOK | IEXTEN), ECHOE | ECHOK | IEXTEN);
}

}  // namespace
}  // namespace keldo
