#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "platform/linux/printer/printer_wait.h"
#include "platform/printer_device.h"
#include "platform/step_boundary.h"

namespace keldo {

// A network printer that takes a raw TCP stream (AppSocket, "socket://HOST[:PORT]"). It is not a
// file: every line goes out before its line end.
class SocketPrinterDevice final : public BufferingPrinterDevice {
 public:
  static constexpr std::chrono::milliseconds kConnectTimeout{10000};
  // At a normal end, how long the printer has to close its side after the end of the stream. A
  // printer that reads nothing holds the bytes in its kernel's buffers, where keldo cannot tell
  // them from bytes taken: only the printer's close or its reset says, so it gets as long as a
  // connect does, not the abort's two seconds.
  static constexpr std::chrono::milliseconds kJobEndWait{10000};

  // address: what follows "socket://". Interrupted waits pass a step boundary, so the abort key
  // reaches a run held by a printer that does not answer or does not take its bytes.
  SocketPrinterDevice(std::string address, StepBoundary& steps,
                      std::chrono::milliseconds connect_timeout = kConnectTimeout,
                      std::chrono::milliseconds job_end_wait = kJobEndWait);
  ~SocketPrinterDevice() override;

  void Open() override;
  // The normal end: ends the stream (shutdown) and waits for the printer to close its side, which
  // says it has the job. A reset or any other error before that is the printer error of its
  // errno: the job may not have arrived. A printer that neither closes nor fails within the wait
  // has it too, as far as anyone can tell.
  void Finish() override;
  // The end after a stop: writes the last bytes, ends the stream and waits for the printer to
  // close its side, all within about two seconds, errors dropped.
  void CloseWithin() override;

 private:
  // A line and its line end go out in one send (several pieces in one writev): SIGPIPE is
  // ignored for the whole run, so a printer that closed the connection is the error EPIPE.
  void Transfer(std::span<const std::string_view> pieces) override;
  // One write of the pieces: send for one piece, writev for several.
  ssize_t Send(const iovec* pieces, int count) const;

  std::string address_;
  StepBoundary& steps_;
  std::chrono::milliseconds connect_timeout_;
  std::chrono::milliseconds job_end_wait_;
  BoundedWriter writer_;
  int fd_ = -1;
};

}  // namespace keldo
