#include "platform/printer_device.h"

namespace keldo {

void HoldingPrinterDevice::HoldAcrossLines(bool blocks) {
  blocks_ = blocks;
  if (blocks_) held_.reserve(kFileBlock * 2);
}

HoldingPrinterDevice::Piece HoldingPrinterDevice::Append(std::span<const std::string_view> pieces) {
  const std::size_t offset = held_.size();
  for (const std::string_view piece : pieces) held_.append(piece);
  return Piece{offset, held_.size() - offset};
}

void HoldingPrinterDevice::AddPiece(Piece piece) {
  if (piece.size == 0) return;
  held_bytes_ += piece.size;
  if (!pieces_.empty() && pieces_.back().offset + pieces_.back().size == piece.offset) {
    pieces_.back().size += piece.size;
  } else {
    pieces_.push_back(piece);
  }
}

void HoldingPrinterDevice::Hold(std::span<const std::string_view> pieces, Push push) {
  const bool line = push == Push::kLine || push == Push::kLineAgain;
  if (line && !blocks_) return SendHeld(pieces);
  if (push == Push::kLineAgain && last_line_held_) {
    AddPiece(last_line_);
  } else if (line && !pieces.empty()) {
    // The line with its line end, one piece that a line sent again repeats.
    last_line_ = Append(pieces);
    last_line_held_ = true;
    AddPiece(last_line_);
  } else {
    AddPiece(Append(pieces));  // bytes that end no line, or a line boundary's none
  }
  if (blocks_ && push != Push::kKeep && held_bytes_ >= kFileBlock) SendHeld({});
}

void HoldingPrinterDevice::Flush() {
  if (!pieces_.empty()) SendHeld({});
}

void HoldingPrinterDevice::SendHeld(std::span<const std::string_view> tail) {
  if (pieces_.empty()) return Send(tail);
  views_.clear();  // held bytes first, in the same write
  for (const Piece& piece : pieces_) views_.emplace_back(held_.data() + piece.offset, piece.size);
  for (const std::string_view piece : tail) views_.push_back(piece);
  Send(views_);
  Drop();
}

void HoldingPrinterDevice::Send(std::span<const std::string_view> pieces) {
  if (pieces.empty()) return;
  try {
    Transfer(pieces);
  } catch (...) {
    // A stop's rest is kept by the destination's writer; after a failure nothing is written,
    // nor written twice.
    Drop();
    throw;
  }
}

void HoldingPrinterDevice::Drop() {
  held_.clear();
  pieces_.clear();
  held_bytes_ = 0;
  last_line_held_ = false;
}

std::string HoldingPrinterDevice::TakeHeld() {
  std::string held;
  for (const Piece& piece : pieces_) held.append(held_, piece.offset, piece.size);
  Drop();
  return held;
}

}  // namespace keldo
