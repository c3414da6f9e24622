#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "printer_commands/command_set.h"
#include "settings/inches.h"

namespace keldo {

// What moves the paper on: empty lines (CR LF), then a fine feed of this many steps
// (FineFeedCommands).
struct PaperFeed {
  int lines = 0;
  int fine_steps = 0;
  bool operator==(const PaperFeed&) const = default;
};

// True when a length holds a row of row_lines lines at the set-up's 1/8 inch.
constexpr bool HoldsRow(const Inches& length, int row_lines) {
  return length.numerator * 8 >= std::int64_t{row_lines} * length.denominator;
}

// Where the rows of file mode go down the paper: each row's top one pitch below the last one's
// (without a pitch, right after the last row's own lines), and, with a form length, a row that
// would cross the next fold at the top of the next form instead; the first row at the top of the
// first form. The targets are exact; the paper moves by lines and, where the command set has
// one, a fine feed, each row to the place nearest its target, so that no error adds up from row
// to row: within half a fine step (1/360 inch on ESC/P), or half a line (1/16 inch) by lines
// alone (PC-PR). pitch and form, when given, hold a row (HoldsRow), and form holds the pitch.
class RowFeed {
 public:
  RowFeed(std::optional<Inches> pitch, std::optional<Inches> form, int row_lines,
          const CommandSet& commands);

  // After a row's own lines: what reaches the next row's top.
  PaperFeed AfterRow();
  // At the end of the rows, with a form length: what reaches the top of the next form (nothing
  // when the paper is there).
  PaperFeed AtEnd();

 private:
  // The paper is to move `distance` from the row's top, of which the row's own lines moved
  // `moved`.
  PaperFeed Move(std::int64_t distance, std::int64_t moved);

  // Lengths in ticks, a unit that divides every length exactly.
  std::int64_t line_ = 0;
  std::int64_t fine_ = 0;  // 0: no fine feed
  std::int64_t row_ = 0;
  std::int64_t step_ = 0;    // from one row's top to the next one's in a form
  std::int64_t form_ = 0;    // 0: no form length
  std::int64_t offset_ = 0;  // the row's top, where it is to be, from its form's top
  std::int64_t ahead_ = 0;   // how far the paper is past that (negative: short of it)
};

// The fine feed of ESC/P: ESC "J" n, n/180 inch, at most 255 steps a command.
std::string FineFeedCommands(int steps);

// The bytes of a feed, its empty lines (CR LF) and its fine feed, into bytes (its storage reused),
// so that they go to the printer in one write.
void FeedBytes(const PaperFeed& feed, std::string& bytes);

}  // namespace keldo
