#include "printer/row_feed.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace keldo {
namespace {

// A fine feed command carries at most this many steps.
constexpr int kMostFineSteps = 255;
constexpr int kLinesPerInch = 8;  // the set-up's line spacing

std::int64_t TicksOf(const Inches& inches, std::int64_t ticks_per_inch) {
  return inches.numerator * (ticks_per_inch / inches.denominator);
}

}  // namespace

RowFeed::RowFeed(std::optional<Inches> pitch, std::optional<Inches> form, int row_lines,
                 const CommandSet& commands) {
  const std::int64_t fine_per_inch = commands.fine_feed_per_inch;
  const std::int64_t steps_per_inch =
      fine_per_inch > 0 ? std::lcm(std::int64_t{kLinesPerInch}, fine_per_inch) : kLinesPerInch;
  // Each length's denominator is at most 10000, so a tick is at least 1/(360 * 10^8) inch and a
  // form of 1000 inches fits in 64 bits many times over.
  const std::int64_t denominators =
      std::lcm(pitch ? pitch->denominator : 1, form ? form->denominator : 1);
  const std::int64_t ticks_per_inch = steps_per_inch * denominators;
  line_ = ticks_per_inch / kLinesPerInch;
  fine_ = fine_per_inch > 0 ? ticks_per_inch / fine_per_inch : 0;
  row_ = line_ * row_lines;
  step_ = pitch ? TicksOf(*pitch, ticks_per_inch) : row_;
  form_ = form ? TicksOf(*form, ticks_per_inch) : 0;
}

PaperFeed RowFeed::AfterRow() {
  std::int64_t next = offset_ + step_;
  std::int64_t distance = step_;
  if (form_ != 0 && next + step_ > form_) {  // the next row would cross the fold
    distance = form_ - offset_;
    next = 0;
  }
  offset_ = next;
  return Move(distance, row_);
}

PaperFeed RowFeed::AtEnd() {
  if (form_ == 0 || offset_ == 0) return {};
  const std::int64_t distance = form_ - offset_;
  offset_ = 0;
  return Move(distance, 0);
}

PaperFeed RowFeed::Move(std::int64_t distance, std::int64_t moved) {
  const std::int64_t need = distance - moved - ahead_;
  PaperFeed feed;
  std::int64_t feeds = 0;
  if (need > 0) {
    if (fine_ == 0) {
      feed.lines = static_cast<int>((need + line_ / 2) / line_);  // the nearest line
      feeds = feed.lines * line_;
    } else {
      // Whole lines as far as they reach, then the nearest fine step for the rest.
      feed.lines = static_cast<int>(need / line_);
      feed.fine_steps = static_cast<int>((need - feed.lines * line_ + fine_ / 2) / fine_);
      feeds = feed.lines * line_ + feed.fine_steps * fine_;
    }
  }
  ahead_ = feeds - need;
  return feed;
}

namespace {

void AppendFineFeed(int steps, std::string& commands) {
  while (steps > 0) {
    const int now = std::min(steps, kMostFineSteps);
    commands.append("\x1BJ").push_back(static_cast<char>(now));
    steps -= now;
  }
}

}  // namespace

std::string FineFeedCommands(int steps) {
  std::string commands;
  AppendFineFeed(steps, commands);
  return commands;
}

void FeedBytes(const PaperFeed& feed, std::string& bytes) {
  // Line ends a block at a time: the feed between rows costs next to nothing.
  constexpr std::string_view kLineEnds =
      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  constexpr int kBlockLines = static_cast<int>(kLineEnds.size() / 2);
  bytes.clear();
  for (int left = feed.lines; left > 0; left -= kBlockLines) {
    bytes.append(kLineEnds.substr(0, 2 * static_cast<std::size_t>(std::min(left, kBlockLines))));
  }
  AppendFineFeed(feed.fine_steps, bytes);
}

}  // namespace keldo
