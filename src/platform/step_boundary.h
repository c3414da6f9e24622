#pragma once

#include <csignal>

namespace keldo {

// Told when the run is held at a step boundary (the abort question, a pause) and when it goes on:
// the time between is no time of printing.
class HoldObserver {
 public:
  virtual void Held() = 0;
  virtual void Resumed() = 0;

 protected:
  ~HoldObserver() = default;
};

// Told once per slice of a wait for the printer: what the printer takes meanwhile can be shown.
class WaitObserver {
 public:
  virtual void PrinterWaited() = 0;

 protected:
  ~WaitObserver() = default;
};

// The boundary between two steps of the run, where the abort key, the pause key and the break
// are acted on. Abstract so that the run can be driven without signals in tests.
//
// Check runs several times per printed line, so it is an inline test of a flag that the signal
// handlers set; the full check behind it (Serve: the keys, the rate-limited look at the terminal
// for the pause key) runs when the flag is set and otherwise every kChecksPerLook checks. A
// boundary without a flag serves at every check.
class StepBoundary {
 public:
  static constexpr int kChecksPerLook = 32;

  virtual ~StepBoundary() = default;

  void Check() {
    if (attention_ != nullptr && *attention_ == 0 && --until_look_ > 0) return;
    CheckNow();
  }
  // The full check at once: for the waits, which are slow anyway.
  void CheckNow() {
    until_look_ = kChecksPerLook;
    Serve();
  }
  // The run is about to wait for something outside it (a printer that takes nothing yet): what
  // the console holds is shown first.
  virtual void BeforeWait() {}
  // After a slice of a wait for the printer, outside the check (nothing is shown on the console
  // then): the observer may show what the printer has taken meanwhile.
  void PrinterWaited() {
    if (wait_observer_ != nullptr) wait_observer_->PrinterWaited();
  }
  // null: nobody is told.
  void ObserveHolds(HoldObserver* observer) { hold_observer_ = observer; }
  void ObserveWaits(WaitObserver* observer) { wait_observer_ = observer; }

 protected:
  StepBoundary() = default;
  // attention: nonzero whenever a signal may have recorded something; null serves at every check.
  explicit StepBoundary(const volatile std::sig_atomic_t* attention) : attention_(attention) {}

  virtual void Serve() = 0;
  HoldObserver* hold_observer() const { return hold_observer_; }

 private:
  const volatile std::sig_atomic_t* attention_ = nullptr;
  HoldObserver* hold_observer_ = nullptr;
  WaitObserver* wait_observer_ = nullptr;
  int until_look_ = kChecksPerLook;
};

// A boundary at which nothing is ever pending.
class QuietStepBoundary final : public StepBoundary {
 protected:
  void Serve() override {}
};

}  // namespace keldo
