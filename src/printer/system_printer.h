#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/printer_device.h"
#include "platform/run_error.h"

namespace keldo {

// The system printer output: the set-up sequence, the line ends and, on the default line path,
// the printed lines themselves. Opens the device at the first write of the run and passes every
// byte on unchanged, adding nothing; the device decides how to buffer them. After a stop in a
// write, bytes handed over wait for the bounded close; after a failure, nothing more is written.
class SystemPrinter {
 public:
  static constexpr std::string_view kLineEnd = "\r\n";

  explicit SystemPrinter(PrinterDevice& device) : device_(device) {}

  // Bytes that end no line (the set-up sequence, or line bytes that came through a port).
  void Write(std::string_view bytes) { SendOne(bytes, PrinterDevice::Push::kMayWait); }
  // A printed line that ends with its CR LF (the caller's buffer holds both, so that they go out
  // as one piece). `again`: the same, unchanged bytes as the previous SendPrintedLine (a bar line
  // sent several times).
  void SendPrintedLine(std::string_view line_and_end, bool again = false) {
    SendOne(line_and_end, again ? PrinterDevice::Push::kLineAgain : PrinterDevice::Push::kLine);
  }
  // A bare line end (CR LF).
  void EndLine() { Write(kLineEnd); }
  // A point where a stream destination must have received everything so far: after the set-up
  // sequence, before a line's console message.
  void LineBoundary() {
    if (state_ != State::kUnopened) Send({}, PrinterDevice::Push::kLine);
  }
  // Every byte handed over reaches the device; errors end the run.
  void WriteOut();
  // The normal end: everything written out and the job complete at the device, before the
  // closing message; errors end the run.
  void Finish();
  // A stop ended the run (an abort, a break, a signal): a job the device spooled is cancelled
  // (within the bounded wait), before Close.
  void CancelJob() {
    if (state_ == State::kWriting || state_ == State::kStopped) device_.CancelJob();
  }
  // The bytes handed over since the first write of the run.
  std::uint64_t BytesHandedOver() const { return handed_over_; }
  // Of those, the bytes that the printer has taken, where the device can tell (a socket); none:
  // every byte written out counts as taken.
  std::optional<std::uint64_t> BytesTaken() const {
    return state_ == State::kUnopened ? std::nullopt : device_.BytesTaken();
  }
  // The end of the run: what was handed over and not yet written out (after a stop) gets a
  // bounded wait, without reporting errors, and the device is closed. After a failure nothing
  // more is written.
  void Close();

 private:
  enum class State { kUnopened, kWriting, kStopped, kFailed };

  void SendOne(std::string_view bytes, PrinterDevice::Push push) {
    piece_ = bytes;  // a member, so that no write takes a local's address
    Send({&piece_, 1}, push);
  }
  void Send(std::span<const std::string_view> pieces, PrinterDevice::Push push) {
    for (const std::string_view piece : pieces) handed_over_ += piece.size();
    // The usual case, inline: the device is open and writing.
    if (state_ == State::kWriting) return Transfer(pieces, push);
    SendSlow(pieces, push);
  }
  // Send's other cases: the first write of the run, after a stop or a failure.
  void SendSlow(std::span<const std::string_view> pieces, PrinterDevice::Push push);
  // One device write: a stop or a failure in it sets the state.
  void Transfer(std::span<const std::string_view> pieces, PrinterDevice::Push push) {
    Guarded([&] { device_.Write(pieces, push); });
  }
  template <typename DeviceCall>
  void Guarded(DeviceCall call) {
    try {
      call();
    } catch (const RunStop&) {
      // The device keeps what it had not written; what follows waits for the bounded close.
      state_ = State::kStopped;
      throw;
    } catch (...) {
      state_ = State::kFailed;  // nothing is written after a failure, nor written twice
      throw;
    }
  }

  PrinterDevice& device_;
  std::string_view piece_;  // the one piece of a write
  bool closed_ = false;
  std::uint64_t handed_over_ = 0;
  // After a stop in a write, bytes handed over wait for the close, behind the device's rest;
  // after a failure, nothing more is written.
  State state_ = State::kUnopened;
};

}  // namespace keldo
