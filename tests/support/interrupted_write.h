#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace keldo::test {

// Runs `write` on this thread while another sends it SIGUSR1 every 20 ms (for about ten seconds
// at most), so that a write blocked on a full printer is interrupted and the step boundary after
// it can stop the run. The caller installs the SIGUSR1 handler (without SA_RESTART).
template <typename Write>
void WhileInterrupted(Write&& write) {
  std::atomic<bool> done{false};
  const pthread_t writer = ::pthread_self();
  std::thread key([&] {
    for (int i = 0; i < 500 && !done; ++i) {
      ::pthread_kill(writer, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  write();
  done = true;
  key.join();
}

}  // namespace keldo::test
