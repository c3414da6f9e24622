#include "run/keyboard_step_boundary.h"

#include <optional>
#include <string>

#include "platform/run_error.h"
#include "platform/text_encoding.h"

namespace keldo {
namespace {

// Clears the held state on every way out of the question, a thrown stop included.
class HeldScope {
 public:
  explicit HeldScope(bool& held) : held_(held) { held_ = true; }
  ~HeldScope() { held_ = false; }
  HeldScope(const HeldScope&) = delete;
  HeldScope& operator=(const HeldScope&) = delete;

 private:
  bool& held_;
};

// Tells the observer, if any, that the run is held for as long as it lives.
class HeldRun {
 public:
  explicit HeldRun(HoldObserver* observer) : observer_(observer) {
    if (observer_ != nullptr) observer_->Held();
  }
  ~HeldRun() {
    if (observer_ != nullptr) observer_->Resumed();
  }
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

 private:
  HoldObserver* observer_;
};

}  // namespace

bool IsCharacterKey(std::string_view key) {
  if (key.size() != 1) return false;
  const auto c = static_cast<unsigned char>(key[0]);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '\r' || c == '\n' || (c >= 0xA6 && c <= 0xDF);
}

void KeyboardStepBoundary::Serve() {
  if (held_) return;
  while (keyboard_.EventPending()) {
    if (auto end = keyboard_.TakeTermination()) throw RunStop(*end);
    if (keyboard_.TakeStop()) {
      const HeldRun held(hold_observer());
      Ask();  // a STOP recorded while the question showed brings it again at once
    } else if (keyboard_.TakePause()) {
      const HeldRun held(hold_observer());
      Pause();
    }
  }
}

void KeyboardStepBoundary::Ask() {
  static const std::string kQuestion = Sjis("中止しますか？(Y/N) ");
  static const std::string kEraser(20, ' ');
  const HeldScope held_scope(held_);
  console_.SaveCursor();  // the terminal's own save: only it knows where wrapped text left it
  console_.MoveCursor(1, 1);
  console_.SetColour(Console::kYellow);
  console_.WriteLine(kQuestion);
  console_.SetColour(Console::kWhite);
  console_.Flush();

  bool yes = false;
  for (;;) {
    KeyboardInput key = keyboard_.ReadKey();
    if (key.kind == KeyboardInput::Kind::kInterrupted) {
      if (auto end = keyboard_.TakeTermination()) throw RunStop(*end);
      continue;  // a further STOP stays recorded for after a no
    }
    // With no input left nobody can answer: the run ends rather than wait for ever.
    yes = key.kind != KeyboardInput::Kind::kText || IsYesKey(key.text);
    break;
  }
  if (yes) {
    console_.ClearScreen();
    throw RunStop(RunStop::Reason::kAborted);
  }
  if (console_.HasScreen()) {
    console_.MoveCursor(1, 1);
    console_.WriteLine(kEraser);
  }
  console_.RestoreCursor();
}

void KeyboardStepBoundary::Pause() {
  console_.Flush();
  for (;;) {
    KeyboardInput key = keyboard_.ReadKey();
    if (key.kind == KeyboardInput::Kind::kInterrupted) {
      if (auto end = keyboard_.TakeTermination()) throw RunStop(*end);
      if (keyboard_.TakeStop()) Ask();
      continue;
    }
    if (key.kind != KeyboardInput::Kind::kText || IsCharacterKey(key.text)) return;
  }
}

}  // namespace keldo
