#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace keldo::test {

// A keyboard that replays what the user gives, in order: each entry of `input` is one key for a
// key wait or one line for a line wait (CP932), or a marker for a key pressed at that point of a
// wait. STOP can also be pressed at a chosen step boundary with PressStopWhen.
class MemoryKeyboard final : public Keyboard {
 public:
  static constexpr std::string_view kStop = "<STOP>";    // Ctrl+C
  static constexpr std::string_view kBreak = "<BREAK>";  // Ctrl+\ (recorded)
  static constexpr std::string_view kTerminate = "<SIGTERM>";

  bool EventPending() override;
  bool TakeStop() override;
  bool TakePause() override;
  std::optional<RunStop::Reason> TakeTermination() override;
  KeyboardInput ReadKey() override;
  KeyboardInput ReadLine(const std::function<void()>& ready) override;
  void GiveBack() override { ++given_back; }

  // STOP (or the pause key) is pressed at the first step boundary where `condition` holds.
  void PressStopWhen(std::function<bool()> condition) {
    stop_when_.push_back(std::move(condition));
  }
  void PressPauseWhen(std::function<bool()> condition) {
    pause_when_.push_back(std::move(condition));
  }
  // A SIGTERM that lands while a wait is already returning its key or line: it interrupts
  // nothing and is only recorded.
  void RecordTermination() { terminate_ = true; }

  std::deque<std::string> input;
  // Called at the start of every wait, to look at the screen the user sees then.
  std::function<void()> on_wait;
  std::vector<std::string> waits;  // "key" or "line" for every wait, in order
  int given_back = 0;

 private:
  // Takes the markers at the front; false when the front is a key or a line.
  bool TakeMarker(bool line_wait, KeyboardInput* result);
  static bool Fire(std::vector<std::function<bool()>>& conditions);

  std::vector<std::function<bool()>> stop_when_;
  std::vector<std::function<bool()>> pause_when_;
  bool stop_ = false;
  bool pause_ = false;
  bool break_ = false;
  bool terminate_ = false;
};

}  // namespace keldo::test
