#include "printer/system_printer.h"

#include "platform/run_error.h"

namespace keldo {
namespace {

// A regular file is written in blocks of this size, as cat does.
constexpr std::size_t kFileBlock = 128 * 1024;

}  // namespace

void SystemPrinter::Open() {
  open_ = true;  // an open that failed is not tried again: its error ends the run
  device_.Open();
  buffer_.reserve(kFileBlock * 2);
}

void SystemPrinter::EndLine() {
  LineBoundary();
  Write("\r\n");
  LineBoundary();
}

void SystemPrinter::LineBoundary() {
  if (!device_.BuffersAcrossLines() || buffer_.size() >= kFileBlock) WriteOut();
}

void SystemPrinter::WriteOut() {
  if (buffer_.empty() || state_ != State::kWriting) return;
  try {
    device_.Write(buffer_);
  } catch (const RunStop&) {
    // The device keeps what it had not written; what follows waits for the bounded close.
    state_ = State::kStopped;
    buffer_.clear();
    throw;
  } catch (...) {
    state_ = State::kFailed;  // nothing is written after a failure, nor written twice
    buffer_.clear();
    throw;
  }
  buffer_.clear();
}

void SystemPrinter::Finish() {
  if (!open_) return;
  WriteOut();
  device_.Finish();
}

void SystemPrinter::Close() {
  if (closed_) return;
  closed_ = true;
  if (!open_) return;
  if (state_ == State::kFailed) buffer_.clear();
  device_.CloseWithin(buffer_);
  buffer_.clear();
}

}  // namespace keldo
