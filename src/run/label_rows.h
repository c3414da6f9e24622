#pragma once

#include <optional>
#include <string>

#include "platform/diagnostics.h"
#include "printer/line_output.h"
#include "printer/row_feed.h"
#include "run/run_state.h"

namespace keldo {

// The rows of file mode on a label pitch or inside a form (KELDO_ROW_PITCH, KELDO_PAGE_LENGTH),
// when either is set and holds a row of the settings as the header left them; one that does not
// is a warning, and the rows take no heed of it. Without either, nothing is sent.
class LabelRows {
 public:
  LabelRows(const RunState& state, Diagnostics& diagnostics);

  // After a row's own lines: the feed to the next row's top.
  void AfterRow(LineOutput& lines) {
    if (feed_) Send(feed_->AfterRow(), lines);
  }
  // After the last row, with a form length: the feed to the next form's top.
  void AtEnd(LineOutput& lines) {
    if (feed_) Send(feed_->AtEnd(), lines);
  }

 private:
  void Send(const PaperFeed& feed, LineOutput& lines);

  std::optional<RowFeed> feed_;
  std::string bytes_;  // a feed's bytes, their storage kept from row to row
};

}  // namespace keldo
