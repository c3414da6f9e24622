#include "platform/linux/printer_wait.h"

#include <poll.h>

namespace keldo {

bool WaitOneSlice(int fd, StepBoundary& steps) {
  steps.Check();
  pollfd waiting{fd, POLLOUT, 0};
  const int ready = ::poll(&waiting, fd >= 0 ? 1 : 0, kWaitSliceMilliseconds);
  return ready > 0;  // on EINTR the next slice's boundary serves the signal
}

}  // namespace keldo
