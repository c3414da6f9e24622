#include "support/screen_model.h"

#include <algorithm>

#include "platform/encoding.h"

namespace keldo::test {

void ScreenModel::Clear() {
  for (auto& row : cells_) row.fill(CellState{});
  row_ = 1;
  column_ = 1;
}

void ScreenModel::Put(std::string_view sjis) {
  std::size_t pos = 0;
  while (pos < sjis.size()) {
    const bool pair = IsSjisLeadByte(static_cast<unsigned char>(sjis[pos])) && pos + 1 < sjis.size();
    const std::size_t length = pair ? 2 : 1;
    PutCharacter(sjis.substr(pos, length), pair ? 2 : 1);
    pos += length;
  }
}

void ScreenModel::PutCharacter(std::string_view sjis, int width) {
  if (column_ + width - 1 > kColumns) NewLine();
  CellState& first = cells_[row_ - 1][column_ - 1];
  first.text = Utf8FromSjis(sjis);
  first.colour = colour_;
  if (width == 2) cells_[row_ - 1][column_] = CellState{"", colour_};
  column_ += width;
}

void ScreenModel::NewLine() {
  column_ = 1;
  if (row_ < kRows) {
    ++row_;
    return;
  }
  std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
  cells_.back().fill(CellState{});
}

void ScreenModel::MoveTo(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

std::string ScreenModel::Text(int row, int column, int count) const {
  std::string text;
  for (int c = column; c < column + count && c <= kColumns; ++c) text += Cell(row, c).text;
  return text;
}

std::string ScreenModel::Row(int row) const {
  std::string text = Text(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool ScreenModel::Blank() const {
  for (int r = 1; r <= kRows; ++r) {
    if (!Row(r).empty()) return false;
  }
  return true;
}

}  // namespace keldo::test
