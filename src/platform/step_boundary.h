#pragma once

namespace keldo {

// The boundary between two steps of the run, where the abort key, the pause key and the break
// are acted on. Abstract so that the run can be driven without signals in tests.
class StepBoundary {
 public:
  virtual ~StepBoundary() = default;
  virtual void Check() = 0;
  // The run is about to wait for something outside it (a printer that takes nothing yet): what
  // the console holds is shown first.
  virtual void BeforeWait() {}
};

// A boundary at which nothing is ever pending.
class QuietStepBoundary final : public StepBoundary {
 public:
  void Check() override {}
};

}  // namespace keldo
