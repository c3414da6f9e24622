#pragma once

#include <string_view>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/step_boundary.h"

namespace keldo {

// The step boundary of a run on a console and its keyboard: a STOP brings up the abort question,
// the pause key holds the run until a character key, SIGTERM and SIGHUP end it. Between events it
// is an inline flag test.
class KeyboardStepBoundary final : public StepBoundary {
 public:
  KeyboardStepBoundary(Console& console, Keyboard& keyboard)
      : StepBoundary(keyboard.AttentionFlag()), console_(console), keyboard_(keyboard) {}

  void BeforeWait() override { console_.Flush(); }

 protected:
  void Serve() override;

 private:
  // The abort question; a yes ends the run, anything else returns to where it was interrupted.
  void Ask();
  // Holds the run until a letter, digit, blank or Return.
  void Pause();

  Console& console_;
  Keyboard& keyboard_;
  bool held_ = false;  // the trap while the question is shown: a STOP is only recorded
};

// The pause ends at a character key: a letter (half-width kana included), a digit, a blank or
// Return.
bool IsCharacterKey(std::string_view key);

}  // namespace keldo
