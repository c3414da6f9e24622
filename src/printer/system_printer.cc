#include "printer/system_printer.h"

#include "platform/run_error.h"

namespace keldo {

template <typename DeviceCall>
void SystemPrinter::Guarded(DeviceCall call) {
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

void SystemPrinter::Transfer(std::span<const std::string_view> pieces, PrinterDevice::Push push) {
  Guarded([&] { device_.Write(pieces, push); });
}

void SystemPrinter::SendSlow(std::span<const std::string_view> pieces, PrinterDevice::Push push) {
  if (state_ == State::kUnopened) {
    state_ = State::kFailed;  // an open that failed is not tried again: its error ends the run
    device_.Open();
    state_ = State::kWriting;
    return Transfer(pieces, push);
  }
  if (state_ == State::kStopped) device_.Write(pieces, PrinterDevice::Push::kKeep);
}

void SystemPrinter::WriteOut() {
  if (state_ == State::kWriting) Guarded([&] { device_.Flush(); });
}

void SystemPrinter::Finish() {
  if (state_ == State::kUnopened) return;
  WriteOut();
  Guarded([&] { device_.Finish(); });
}

void SystemPrinter::Close() {
  if (closed_) return;
  closed_ = true;
  if (state_ == State::kUnopened) return;
  device_.CloseWithin();
}

}  // namespace keldo
