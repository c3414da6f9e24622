#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/run_error.h"

namespace keldo {

// What one wait on the keyboard gave.
struct KeyboardInput {
  enum class Kind {
    kText,         // a key or a typed line
    kEnd,          // the end of input: nothing more will ever be typed
    kBreak,        // the break key, at a typed line (recorded earlier or pressed meanwhile)
    kInterrupted,  // a STOP or a termination arrived during a key wait: serve it, then wait again
  };
  Kind kind = Kind::kEnd;
  std::string text;     // CP932: the key's bytes (one, or two for a double-byte code), or the line
  bool echoed = false;  // a line whose Return the terminal's echo already showed on the console
};

// The keyboard and its asynchronous keys (STOP, the pause key, the break key, the signals that end
// a run); abstract so that tests can replay keys and press STOP at a chosen step.
class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Something is recorded for the step boundary: a STOP, a pause or a termination. Called at
  // every step boundary, so it is a flag test (a terminal is looked at only now and then).
  virtual bool EventPending() = 0;
  // A flag that is nonzero whenever EventPending may have something new to say because of a
  // signal; it is cleared by EventPending. Null: EventPending must be asked at every boundary.
  virtual const volatile std::sig_atomic_t* AttentionFlag() const { return nullptr; }
  virtual bool TakeStop() = 0;
  virtual bool TakePause() = 0;
  // A signal that ends the run like a confirmed abort.
  virtual std::optional<RunStop::Reason> TakeTermination() = 0;

  // One key, not echoed.
  virtual KeyboardInput ReadKey() = 0;
  // One line typed with the line editor, without its line end. A STOP while it is typed is held
  // for after the Return. `ready` runs once the line editor takes keys, before the wait: the
  // prompt shown then is never raced by keys typed before the editor echoes them.
  virtual KeyboardInput ReadLine(const std::function<void()>& ready) = 0;

  // The terminal's own modes back, whatever the way out of the run.
  virtual void GiveBack() = 0;
};

// The yes answers of the dialogue and the abort question: Y, y and the kana ﾝ (0xDD) that the
// Y key gives in kana mode.
constexpr bool IsYesKey(std::string_view key) { return key == "Y" || key == "y" || key == "\xDD"; }

// The no answers of the dialogue's question: N, n and the kana ﾐ (0xD0) of the N key.
constexpr bool IsNoKey(std::string_view key) { return key == "N" || key == "n" || key == "\xD0"; }

}  // namespace keldo
