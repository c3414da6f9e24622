#pragma once

#include <functional>
#include <utility>

#include "platform/run_error.h"
#include "platform/step_boundary.h"

namespace keldo::test {

// A step boundary that counts its passes and runs an action at each from one of them on.
class ScriptedSteps final : public StepBoundary {
 public:
  ScriptedSteps(int at, std::function<void()> action) : at_(at), action_(std::move(action)) {}
  void Serve() override {
    if (++checks >= at_) action_();
  }
  int checks = 0;

 private:
  int at_;
  std::function<void()> action_;
};

// The abort key confirmed at the step boundary `at` (from 1), once: the run is ending after it.
inline ScriptedSteps AbortOnce(int at = 1) {
  return ScriptedSteps(at, [fired = false]() mutable {
    if (std::exchange(fired, true)) return;
    throw RunStop(RunStop::Reason::kAborted);
  });
}

}  // namespace keldo::test
