#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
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
  // At a normal end, after the end of the stream: how long the printer may go without taking a
  // byte of what is still unacknowledged, and how long it has to close its side once it has
  // acknowledged everything. Bytes in the printer's kernel buffers are acknowledged, and keldo
  // cannot tell them from bytes printed: only the printer's close or its reset says more, so it
  // gets as long as a connect does, not the abort's two seconds.
  static constexpr std::chrono::milliseconds kJobEndWait{10000};
  // The kernel's send queue, asked for with SO_SNDBUF (Linux doubles it: SO_SNDBUF reads back
  // 8192). Of the order of what a dot-matrix printer takes in a second, so that what a stop leaves
  // queued is little, while a loopback reader that takes all still gets the bytes at the rate of
  // a disk.
  static constexpr int kSendQueue = 4096;

  // address: what follows "socket://". Interrupted waits pass a step boundary, so the abort key
  // reaches a run held by a printer that does not answer or does not take its bytes.
  SocketPrinterDevice(std::string address, StepBoundary& steps,
                      std::chrono::milliseconds connect_timeout = kConnectTimeout,
                      std::chrono::milliseconds job_end_wait = kJobEndWait);
  ~SocketPrinterDevice() override;

  void Open() override;
  // The normal end: ends the stream (shutdown) and waits for the printer to acknowledge every
  // byte and close its side, which says it has the job. A reset or any other error before that is
  // the printer error of its errno: the job may not have arrived. A printer that acknowledged
  // everything and neither closes nor fails within the wait has it too, as far as anyone can tell;
  // one that leaves bytes unacknowledged for the whole wait has not: no answer, and what is still
  // queued is dropped.
  void Finish() override;
  // The end after a stop: writes the last bytes, ends the stream and waits for the printer to
  // take them and close its side, all within about two seconds, errors dropped. What the printer
  // has not acknowledged by then is dropped (a close that resets), so that the kernel does not go
  // on sending it after the run.
  void CloseWithin() override;
  // The bytes sent that the printer's side has acknowledged.
  std::optional<std::uint64_t> BytesTaken() const override;

 private:
  // A line and its line end go out in one send (several pieces in one writev): SIGPIPE is
  // ignored for the whole run, so a printer that closed the connection is the error EPIPE.
  void Transfer(std::span<const std::string_view> pieces) override;
  static constexpr std::size_t kLargestSend = 32 * 1024;
  static constexpr int kPiecesPerSend = 8;

  // One write of (the first part of) the pieces: send for one piece, writev for several.
  ssize_t Send(const iovec* pieces, int count);
  // The bytes sent that the printer's side has not acknowledged yet.
  std::uint64_t Unacknowledged() const;
  // Waits at the normal end for the printer's close; throws when the job did not arrive.
  void AwaitJobEnd();
  // Closes the connection; with bytes still unacknowledged, by a reset, which drops them.
  void CloseConnection();

  std::string address_;
  StepBoundary& steps_;
  std::chrono::milliseconds connect_timeout_;
  std::chrono::milliseconds job_end_wait_;
  BoundedWriter writer_;
  int fd_ = -1;
  std::uint64_t sent_ = 0;
  bool stream_ended_ = false;  // shut down for writing: the kernel counts its FIN as one byte
};

}  // namespace keldo
