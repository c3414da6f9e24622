#pragma once

#include <array>
#include <string>
#include <string_view>

namespace keldo::test {

// The text screen as a terminal shows it: 80 columns by 25 rows counted from 1, a cursor, one
// saved cursor, a colour per cell. ASCII and half-width kana take one column, CP932 double-byte
// characters two. A character written at column 80 leaves the cursor there until the next one
// wraps, as terminals do; a line end on the last row scrolls.
class ScreenModel {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  ScreenModel() { Clear(); }

  void Clear();
  void Put(std::string_view sjis);  // CP932 text at the cursor, in the current colour
  void NewLine();
  void MoveTo(int row, int column);
  void Save() { saved_ = {row_, column_}; }
  void Restore() { row_ = saved_.first, column_ = saved_.second; }
  void SetColour(int colour) { colour_ = colour; }

  // UTF-8 text of `count` columns from `column` of `row`; blank cells are blanks.
  std::string Text(int row, int column = 1, int count = kColumns) const;
  // The row without its trailing blanks.
  std::string Row(int row) const;
  int ColourAt(int row, int column) const { return Cell(row, column).colour; }
  bool Blank() const;
  int row() const { return row_; }
  int column() const { return column_ > kColumns ? kColumns : column_; }

 private:
  struct CellState {
    std::string text = " ";  // UTF-8; empty for the right half of a double-byte character
    int colour = 7;
  };
  const CellState& Cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  void PutCharacter(std::string_view sjis, int width);

  std::array<std::array<CellState, kColumns>, kRows> cells_;
  int row_ = 1;
  int column_ = 1;  // kColumns + 1: the wrap is pending
  std::pair<int, int> saved_{1, 1};
  int colour_ = 7;
};

}  // namespace keldo::test
