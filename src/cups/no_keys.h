#pragma once

#include "platform/keyboard.h"
#include "platform/linux/terminal/signal_flags.h"

namespace keldo {

// The keyboard of a job: nobody types. No terminal is ever read, even when cupsfilter runs the
// filter from one; the signals still arrive (the scheduler cancels a job with SIGTERM), and a
// SIGINT, with nobody to answer its question, is a confirmed abort.
class NoKeys final : public Keyboard {
 public:
  bool EventPending() override {
    signal_flags::attention = 0;
    return signal_flags::StopPending() || signal_flags::TerminationPending();
  }
  const volatile std::sig_atomic_t* AttentionFlag() const override {
    return &signal_flags::attention;
  }
  bool TakeStop() override { return signal_flags::TakeStop(); }
  bool TakePause() override { return false; }
  std::optional<RunStop::Reason> TakeTermination() override {
    return signal_flags::TakeTermination();
  }
  KeyboardInput ReadKey() override { return {}; }
  KeyboardInput ReadLine(const std::function<void()>& ready) override {
    ready();
    return {};
  }
  void GiveBack() override {}
};

}  // namespace keldo
