/*
 * Plays text and escape sequences onto a grid of cells, so that the resulting screen can be read
 * back. Control splits its input into text, which goes through Put, and sequences, which move the
 * cursor, set the scrolling region or erase. Both share the cursor, whose column may stand one
 * past the edge while a wrap is pending. Text, Row and Blank read the cells without changing them.
 */
#include "support/screen_model.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text_encoding.h"

namespace keldo::test {
namespace {

// The numbers of a CSI sequence's parameters; an empty one is 0.
std::vector<int> Numbers(std::string_view parameters) {
  // Starting with one 0 means n[0] exists even for no parameters: "" gives {0}, "5;" gives {5, 0}.
  std::vector<int> numbers{0};
  for (const char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = numbers.back() * 10 + (c - '0');
    } else {
      throw std::invalid_argument("unexpected CSI parameter " + std::string(parameters));
    }
  }
  return numbers;
}

int Or(int value, int otherwise) { return value == 0 ? otherwise : value; }

}  // namespace

// The region, the current colour and the saved cursor stay as they were.
void ScreenModel::Clear() {
  for (auto& row : cells_) std::fill(row.begin(), row.end(), CellState{});
  row_ = 1;
  column_ = 1;
}

void ScreenModel::Resize(int rows, int columns) {
  cells_.resize(rows);
  for (auto& row : cells_) row.resize(columns);
  rows_ = rows;
  columns_ = columns;
  top_ = 1;
  bottom_ = rows;
  row_ = std::min(row_, rows);
  column_ = std::min(column_, columns);
  // The saved position is clamped too, or a later Restore could land outside the cells.
  saved_ = {std::min(saved_.first, rows), std::min(saved_.second, columns)};
}

void ScreenModel::Put(std::string_view sjis) {
  std::size_t pos = 0;
  while (pos < sjis.size()) {
    // A lead byte with nothing after it is put as a single-column character.
    const bool pair =
        IsSjisLeadByte(static_cast<unsigned char>(sjis[pos])) && pos + 1 < sjis.size();
    const std::size_t length = pair ? 2 : 1;
    PutCharacter(sjis.substr(pos, length), pair ? 2 : 1);
    pos += length;
  }
}

void ScreenModel::PutCharacter(std::string_view sjis, int width) {
  // On 80 columns a narrow character wraps only from column 81, but a wide one already from 80,
  // leaving that last cell as it was.
  if (column_ + width - 1 > columns_) NewLine();
  CellState& first = cells_[row_ - 1][column_ - 1];
  first.text = Utf8FromSjis(sjis);
  first.colour = colour_;
  // The empty right half lets Text return the character once.
  if (width == 2) cells_[row_ - 1][column_] = CellState{"", colour_};
  column_ += width;
}

void ScreenModel::NewLine() {
  column_ = 1;
  Index();
}

void ScreenModel::Index() {
  if (row_ == bottom_) {
    // The region's top row is rotated to its bottom and then blanked; rows outside stay. With a
    // region of 3 to 5, rows 3, 4, 5 become 4, 5, blank.
    std::rotate(cells_.begin() + (top_ - 1), cells_.begin() + top_, cells_.begin() + bottom_);
    std::fill(cells_[bottom_ - 1].begin(), cells_[bottom_ - 1].end(), CellState{});
  } else if (row_ < rows_) {
    ++row_;  // below the region the cursor moves down to the last row and no further
  }
}

void ScreenModel::MoveTo(int row, int column) {
  row_ = std::clamp(row, 1, rows_);
  // Clamping to the last column also drops a pending wrap.
  column_ = std::clamp(column, 1, columns_);
}

void ScreenModel::EraseRow(int row, int from_column) {
  // Erased cells take the default colour, not the current one.
  for (int c = from_column; c <= columns_; ++c) cells_[row - 1][c - 1] = CellState{};
}

// No partial sequence is kept between calls, so one split over two calls throws. What came before
// the failing sequence has already been applied.
void ScreenModel::Control(std::string_view sequence) {
  std::size_t pos = 0;
  while (pos < sequence.size()) {
    if (sequence[pos] != '\x1B') {  // text between the sequences
      // CP932 trail bytes start at 0x40, so an ESC found here cannot be the second half of a
      // character.
      const std::size_t next = std::min(sequence.find('\x1B', pos), sequence.size());
      Put(sequence.substr(pos, next - pos));
      pos = next;
      continue;
    }
    if (pos + 1 >= sequence.size()) throw std::invalid_argument("unended escape");
    const char kind = sequence[pos + 1];
    pos += 2;
    if (kind == '7') {
      Save();
    } else if (kind == '8') {
      Restore();
    } else if (kind == 'D') {
      Index();
    } else if (kind == '[') {
      // The first byte that is neither digit nor ';' is taken as the final one: "2;24r" gives
      // "2;24" and 'r'. A private "?25l" therefore throws at its '?'.
      const std::size_t final_at = sequence.find_first_not_of("0123456789;", pos);
      if (final_at == std::string_view::npos) throw std::invalid_argument("unended CSI");
      Csi(sequence.substr(pos, final_at - pos), sequence[final_at]);
      pos = final_at + 1;
    } else {
      throw std::invalid_argument(std::string("unknown escape ") + kind);
    }
  }
}

void ScreenModel::Csi(std::string_view parameters, char final_byte) {
  const std::vector<int> n = Numbers(parameters);
  switch (final_byte) {
    case 'A': {  // up, stopping at the region's top when the cursor is inside it
      // Only the top is compared, so a cursor below the region stops there too. With top 3, nine
      // up from row 5 ends on 3, from row 2 on 1.
      const int limit = row_ >= top_ ? top_ : 1;
      row_ = std::max(limit, row_ - Or(n[0], 1));
      column_ = std::min(column_, columns_);
      break;
    }
    case 'H': MoveTo(Or(n[0], 1), n.size() > 1 ? Or(n[1], 1) : 1); break;
    case 'r': {
      const int top = Or(n[0], 1);
      const int bottom = n.size() > 1 ? Or(n[1], rows_) : rows_;
      // A region of fewer than two rows or past the screen is ignored, yet the cursor still goes
      // home. Without parameters the region is the whole screen.
      if (top < bottom && bottom <= rows_) {
        top_ = top;
        bottom_ = bottom;
      }
      MoveTo(1, 1);
      break;
    }
    case 'K':
      if (n[0] == 0) {
        // With a wrap pending, the last column is the one erased.
        EraseRow(row_, std::min(column_, columns_));
      } else if (n[0] == 2) {
        EraseRow(row_, 1);
      } else {
        throw std::invalid_argument("unmodelled CSI K");
      }
      break;
    case 'J':
      if (n[0] != 0) throw std::invalid_argument("unmodelled CSI J");
      EraseRow(row_, std::min(column_, columns_));
      for (int r = row_ + 1; r <= rows_; ++r) EraseRow(r, 1);
      break;
    default: throw std::invalid_argument(std::string("unmodelled CSI ") + final_byte);
  }
}

// Row and column must lie on the screen, as Cell checks no bounds; only the right end is clipped.
// A wide character whose left half is the last column asked for comes back whole.
std::string ScreenModel::Text(int row, int column, int count) const {
  std::string text;
  for (int c = column; c < column + count && c <= columns_; ++c) text += Cell(row, c).text;
  return text;
}

std::string ScreenModel::Row(int row) const {
  std::string text = Text(row, 1, columns_);
  // In a row of blanks nothing is found, and npos + 1 is 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool ScreenModel::Blank() const {
  for (int r = 1; r <= rows_; ++r) {
    if (!Row(r).empty()) return false;
  }
  return true;
}

}  // namespace keldo::test
