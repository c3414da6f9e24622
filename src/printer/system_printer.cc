#include "printer/system_printer.h"

#include "platform/run_error.h"

namespace keldo {

void SystemPrinter::Open() {
  open_ = true;  // an open that failed is not tried again: its error ends the run
  device_.Open();
  blocks_ = device_.BuffersAcrossLines();
  if (blocks_) held_.reserve(kFileBlock * 2);
}

SystemPrinter::Piece SystemPrinter::Hold(std::string_view bytes) {
  const Piece piece{held_.size(), bytes.size()};
  held_.append(bytes);
  return piece;
}

void SystemPrinter::AddPiece(Piece piece) {
  if (piece.size == 0) return;
  held_bytes_ += piece.size;
  if (!pieces_.empty() && pieces_.back().offset + pieces_.back().size == piece.offset) {
    pieces_.back().size += piece.size;
  } else {
    pieces_.push_back(piece);
  }
}

void SystemPrinter::Write(std::string_view bytes) {
  if (!open_) Open();
  if (state_ == State::kFailed) return;
  AddPiece(Hold(bytes));
  if (blocks_ && held_bytes_ >= kFileBlock) WriteOut();
}

void SystemPrinter::EndLine() { Write(kLineEnd); }

void SystemPrinter::WriteLineSlow(std::string_view line_and_end, bool again) {
  if (!open_) Open();
  if (state_ == State::kFailed) return;
  if (!blocks_ && state_ == State::kWriting) {
    Send(line_and_end);
    return;
  }
  if (!again || !last_line_held_) {
    // The line with its line end, one piece that a line sent again repeats.
    last_line_ = Hold(line_and_end);
    last_line_held_ = true;
  }
  AddPiece(last_line_);
  if (blocks_ && held_bytes_ >= kFileBlock) WriteOut();
}

void SystemPrinter::WriteOut() {
  if (state_ == State::kWriting && !pieces_.empty()) Send({});
}

template <typename DeviceWrite>
void SystemPrinter::Transfer(DeviceWrite write) {
  try {
    write();
  } catch (const RunStop&) {
    // The device keeps what it had not written; what follows waits for the bounded close.
    state_ = State::kStopped;
    Drop();
    throw;
  } catch (...) {
    state_ = State::kFailed;  // nothing is written after a failure, nor written twice
    Drop();
    throw;
  }
}

void SystemPrinter::SendAlone(std::string_view bytes) {
  Transfer([&] { device_.Write(bytes); });
}

void SystemPrinter::Send(std::string_view tail) {
  if (pieces_.empty()) return SendAlone(tail);
  views_.clear();  // held bytes first, in the same write
  for (const Piece& piece : pieces_) views_.emplace_back(held_.data() + piece.offset, piece.size);
  if (!tail.empty()) views_.push_back(tail);
  Transfer([&] { device_.WritePieces(views_); });
  Drop();
}

void SystemPrinter::Drop() {
  held_.clear();
  pieces_.clear();
  held_bytes_ = 0;
  last_line_held_ = false;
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
  std::string last;
  if (state_ != State::kFailed) {
    for (const Piece& piece : pieces_) last.append(held_, piece.offset, piece.size);
  }
  Drop();
  device_.CloseWithin(last);
}

}  // namespace keldo
