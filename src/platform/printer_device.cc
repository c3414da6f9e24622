#include "platform/printer_device.h"

#include <algorithm>

namespace keldo {

void HoldingPrinterDevice::HoldAcrossLines(bool blocks) {
  blocks_ = blocks;
  if (blocks_) Grow(kFileBlock * 2);
}

void HoldingPrinterDevice::Grow(std::size_t more) {
  const std::size_t capacity = std::max(capacity_ * 2, used_ + more);
  std::unique_ptr<char[]> buffer(new char[capacity]);
  if (used_ > 0) std::memcpy(buffer.get(), buffer_.get(), used_);
  buffer_ = std::move(buffer);
  capacity_ = capacity;
}

void HoldingPrinterDevice::HoldInBlock(std::span<const std::string_view> pieces, Push push) {
  if (push == Push::kLineAgain && last_line_held_) {
    AddPiece(last_line_);
  } else {
    const std::size_t offset = used_;
    Append(pieces.front());  // the usual write, one piece
    for (const std::string_view piece : pieces.subspan(1)) Append(piece);
    const Piece piece{offset, used_ - offset};
    if (push != Push::kHold && push != Push::kKeep && piece.size > 0) {
      // The line with its line end, one piece that a line sent again repeats.
      last_line_ = piece;
      last_line_held_ = true;
    }
    AddPiece(piece);
  }
  if (push != Push::kKeep && held_bytes_ >= kFileBlock) SendHeld({});
}

void HoldingPrinterDevice::Flush() { SendHeld({}); }

void HoldingPrinterDevice::SendHeld(std::span<const std::string_view> tail) {
  if (used_ == 0) {
    if (!tail.empty()) Transfer(tail);
    return;
  }
  views_.clear();  // held bytes first, in the same write
  if (blocks_) {
    for (const Piece& piece : pieces_)
      views_.emplace_back(buffer_.get() + piece.offset, piece.size);
  } else {
    views_.emplace_back(buffer_.get(), used_);
  }
  views_.insert(views_.end(), tail.begin(), tail.end());
  try {
    Transfer(views_);
  } catch (...) {
    // A stop's rest is kept by the destination's writer; after a failure nothing is written,
    // nor written twice.
    Drop();
    throw;
  }
  Drop();
}

void HoldingPrinterDevice::Drop() {
  used_ = 0;
  pieces_.clear();
  held_bytes_ = 0;
  last_line_held_ = false;
}

std::string HoldingPrinterDevice::TakeHeld() {
  std::string held;
  if (blocks_) {
    for (const Piece& piece : pieces_) held.append(buffer_.get() + piece.offset, piece.size);
  } else {
    held.assign(buffer_.get(), used_);
  }
  Drop();
  return held;
}

}  // namespace keldo
