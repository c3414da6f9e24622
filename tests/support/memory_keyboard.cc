/*
 * Plays a scripted user. At step boundaries EventPending turns fired conditions into flags, which
 * the Take calls read and clear. Waits consume the input queue, where TakeMarker first deals with
 * the markers ahead of the next key or line. A STOP met in a wait sets the same flag, so it stays
 * pending until TakeStop.
 */
#include "support/memory_keyboard.h"

#include <utility>

namespace keldo::test {

bool MemoryKeyboard::Fire(std::vector<std::function<bool()>>& conditions) {
  for (auto it = conditions.begin(); it != conditions.end(); ++it) {
    if ((*it)()) {
      // Erasing makes each condition press its key once; returning at once avoids using the
      // invalidated iterator.
      conditions.erase(it);
      return true;
    }
  }
  return false;
}

bool MemoryKeyboard::EventPending() {
  if (Fire(stop_when_)) stop_ = true;
  if (Fire(pause_when_)) pause_ = true;
  return stop_ || pause_ || terminate_;
}

bool MemoryKeyboard::TakeStop() { return std::exchange(stop_, false); }
bool MemoryKeyboard::TakePause() { return std::exchange(pause_, false); }

std::optional<RunStop::Reason> MemoryKeyboard::TakeTermination() {
  if (!std::exchange(terminate_, false)) return std::nullopt;
  return RunStop::Reason::kTerminated;
}

bool MemoryKeyboard::TakeMarker(bool line_wait, KeyboardInput* result) {
  while (!input.empty()) {
    // A copy, because the string is still compared after pop_front has destroyed the queue's own.
    const std::string front = input.front();
    if (front == kBreak) {
      input.pop_front();
      // A key wait only records the break and reads on; the next ReadLine then returns it before
      // taking any input.
      break_ = true;
      if (line_wait) {
        result->kind = KeyboardInput::Kind::kBreak;
        return true;
      }
    } else if (front == kStop || front == kTerminate) {
      input.pop_front();
      (front == kStop ? stop_ : terminate_) = true;
      // A key wait is interrupted; a line being typed holds a STOP until its Return.
      if (!line_wait || front == kTerminate) {
        result->kind = KeyboardInput::Kind::kInterrupted;
        return true;
      }
    } else {
      return false;
    }
  }
  result->kind = KeyboardInput::Kind::kEnd;
  return true;
}

KeyboardInput MemoryKeyboard::ReadKey() {
  waits.push_back("key");
  if (on_wait) on_wait();
  KeyboardInput result;
  // False means that the queue still has an entry, so front() below is valid.
  if (TakeMarker(/*line_wait=*/false, &result)) return result;
  result.kind = KeyboardInput::Kind::kText;
  result.text = input.front();
  input.pop_front();
  return result;
}

KeyboardInput MemoryKeyboard::ReadLine(const std::function<void()>& ready) {
  ready();
  waits.push_back("line");
  if (on_wait) on_wait();
  KeyboardInput result;
  if (std::exchange(break_, false)) {
    result.kind = KeyboardInput::Kind::kBreak;
    return result;
  }
  if (TakeMarker(/*line_wait=*/true, &result)) {
    // This break has just been reported; left set, it would end the next line wait too.
    if (result.kind == KeyboardInput::Kind::kBreak) break_ = false;
    return result;
  }
  result.kind = KeyboardInput::Kind::kText;
  result.text = input.front();
  input.pop_front();
  return result;
}

}  // namespace keldo::test
