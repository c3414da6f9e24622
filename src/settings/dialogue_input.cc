#include "settings/dialogue_input.h"

#include "platform/run_error.h"

namespace keldo {

KeyboardInput DialogueInput::Key() {
  for (;;) {
    console_.Flush();
    KeyboardInput key = keyboard_.ReadKey();
    steps_.Check();  // a signal that came during the wait is served before the key is used
    if (key.kind != KeyboardInput::Kind::kInterrupted) return key;
  }
}

std::string DialogueInput::Line() {
  for (;;) {
    KeyboardInput line = keyboard_.ReadLine([this] { console_.Flush(); });
    switch (line.kind) {
      case KeyboardInput::Kind::kText:
        console_.EndTypedLine(line.echoed);
        steps_.Check();
        return line.text;
      case KeyboardInput::Kind::kInterrupted: steps_.Check(); break;
      case KeyboardInput::Kind::kBreak:
      case KeyboardInput::Kind::kEnd:
        steps_.Check();  // a SIGTERM that came while the line was read ends the run as such
        console_.StartNewLine();
        console_.WriteLine("*Break*");
        throw RunStop(RunStop::Reason::kBreak);
    }
  }
}

}  // namespace keldo
