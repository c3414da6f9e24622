/*
 * Handles the sends that the inline path leaves over, and the end of the run. The first send opens
 * the device; after a failure, further pieces are dropped.
 */
#include "printer/system_printer.h"

namespace keldo {

void SystemPrinter::SendSlow(std::span<const std::string_view> pieces, PrinterDevice::Push push) {
  if (state_ == State::kUnopened) {
    state_ = State::kFailed;  // an open that failed is not tried again: its error ends the run
    device_.Open();
    state_ = State::kWriting;
    return Transfer(pieces, push);
  }
  if (state_ == State::kStopped) device_.Write(pieces, PrinterDevice::Push::kForClose);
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
  // Set before the device is closed, so a second call does nothing even if closing throws.
  closed_ = true;
  if (state_ == State::kUnopened) return;
  device_.CloseWithin();
}

}  // namespace keldo
