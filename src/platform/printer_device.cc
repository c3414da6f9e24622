#include "platform/printer_device.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace keldo {

void BufferingPrinterDevice::BufferAcrossLines(bool blocks) {
  blocks_ = blocks;
  if (blocks_) Grow(kFileBlock * 2);
}

void BufferingPrinterDevice::Grow(std::size_t more) {
  const std::size_t capacity = std::max(capacity_ * 2, used_ + more);
  std::unique_ptr<char[]> buffer(new char[capacity]);
  if (used_ > 0) std::memcpy(buffer.get(), buffer_.get(), used_);
  buffer_ = std::move(buffer);
  capacity_ = capacity;
}

void BufferingPrinterDevice::AddToBlock(std::span<const std::string_view> pieces, Push push) {
  if (push == Push::kLineAgain && last_line_buffered_) {
    AddPiece(last_line_);
  } else {
    const std::size_t offset = used_;
    Append(pieces.front());  // the usual write, one piece
    for (const std::string_view piece : pieces.subspan(1)) Append(piece);
    const Piece piece{offset, used_ - offset};
    if (push != Push::kMayWait && push != Push::kForClose && piece.size > 0) {
      // The line with its line end, one piece that a line sent again repeats.
      last_line_ = piece;
      last_line_buffered_ = true;
    }
    AddPiece(piece);
  }
  if (push != Push::kForClose && buffered_bytes_ >= kFileBlock) SendBuffered({});
}

void BufferingPrinterDevice::Flush() { SendBuffered({}); }

void BufferingPrinterDevice::SendBuffered(std::span<const std::string_view> tail) {
  if (used_ == 0) {
    if (!tail.empty()) Transfer(tail);
    return;
  }
  views_.clear();  // buffered bytes first, in the same write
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

void BufferingPrinterDevice::Drop() {
  used_ = 0;
  pieces_.clear();
  buffered_bytes_ = 0;
  last_line_buffered_ = false;
}

std::string BufferingPrinterDevice::ExtractBuffered() {
  std::string buffered;
  if (blocks_) {
    for (const Piece& piece : pieces_) buffered.append(buffer_.get() + piece.offset, piece.size);
  } else {
    buffered.assign(buffer_.get(), used_);
  }
  Drop();
  return buffered;
}

}  // namespace keldo
