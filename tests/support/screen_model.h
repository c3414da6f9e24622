#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace keldo::test {

// The text screen as a terminal shows it: 80 columns by 25 rows counted from 1 unless resized, a
// cursor, one saved cursor, a colour per cell and a scrolling region. ASCII and half-width kana
// take one column, CP932 double-byte characters two. A character written at the last column
// leaves the cursor there until the next one wraps, as terminals do; a line end on the region's
// last row scrolls the region.
class ScreenModel {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  ScreenModel() { Resize(kRows, kColumns); }

  void Clear();
  void Put(std::string_view sjis);  // CP932 text at the cursor, in the current colour
  void NewLine();
  void MoveTo(int row, int column);
  void Save() { saved_ = {row_, column_}; }
  void Restore() { row_ = saved_.first, column_ = saved_.second; }
  void SetColour(int colour) { colour_ = colour; }
  // Escape sequences as a VT100-like terminal takes them: ESC 7, ESC 8, ESC D, and CSI A (up),
  // H (move), r (the scrolling region; homes the cursor), K and J (erase), with text between
  // them. Any other sequence throws.
  void Control(std::string_view sequence);
  // A change of size, as a terminal makes it: the text stays at the top left, the cursor within
  // the screen, the scrolling region every row.
  void Resize(int rows, int columns);

  // UTF-8 text of `count` columns from `column` of `row`; blank cells are blanks.
  std::string Text(int row, int column = 1, int count = kColumns) const;
  // The row without its trailing blanks.
  std::string Row(int row) const;
  int ColourAt(int row, int column) const { return Cell(row, column).colour; }
  bool Blank() const;
  int row() const { return row_; }
  int column() const { return column_ > columns_ ? columns_ : column_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int region_top() const { return top_; }
  int region_bottom() const { return bottom_; }

 private:
  struct CellState {
    std::string text = " ";  // UTF-8; empty for the right half of a double-byte character
    int colour = 7;
  };
  const CellState& Cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  void PutCharacter(std::string_view sjis, int width);
  // Down one row, scrolling the region at its last row; the column is kept.
  void Index();
  void EraseRow(int row, int from_column);
  void Csi(std::string_view parameters, char final_byte);

  std::vector<std::vector<CellState>> cells_;
  int rows_ = 0;
  int columns_ = 0;
  int top_ = 1;
  int bottom_ = 1;
  int row_ = 1;
  int column_ = 1;  // columns_ + 1: the wrap is pending
  std::pair<int, int> saved_{1, 1};
  int colour_ = 7;
};

}  // namespace keldo::test
