#pragma once

#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/step_boundary.h"

namespace keldo {

// The waits of the dialogue. Both show the console first and serve a STOP or a termination that
// arrives meanwhile at a step boundary.
class DialogueInput {
 public:
  DialogueInput(Console& console, Keyboard& keyboard, StepBoundary& steps)
      : console_(console), keyboard_(keyboard), steps_(steps) {}

  // One key without echo (CP932); kEnd when the input has ended.
  KeyboardInput Key();
  // One typed line; the cursor is on the next line afterwards. A STOP pressed while it was typed
  // is served before the line is returned. The break key, or the end of input, writes "*Break*"
  // and ends the run.
  std::string Line();

 private:
  Console& console_;
  Keyboard& keyboard_;
  StepBoundary& steps_;
};

}  // namespace keldo
