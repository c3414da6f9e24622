#include "run/progress.h"

#include <algorithm>
#include <cstddef>

#include "platform/terminal_sequences.h"

namespace keldo {
namespace {

// A terminal needs a message row besides the progress row.
constexpr int kFewestRows = 2;

namespace seq = terminal_sequences;

bool Usable(ScreenSize size) { return size.rows >= kFewestRows && size.columns >= 1; }

}  // namespace

std::string ProgressText(const ProgressCounts& counts, int columns) {
  std::string text =
      "rows: " + std::to_string(counts.rows) + "   barcodes: " + std::to_string(counts.barcodes);
  if (counts.file_size && *counts.file_size > 0) {
    const std::uint64_t share =
        std::min<std::uint64_t>(100, counts.bytes_read * 100 / *counts.file_size);
    text += "   data file: " + std::to_string(share) + "%";
  }
  if (counts.per_second) text += "   " + std::to_string(*counts.per_second) + " barcodes/s";
  text.resize(std::min<std::size_t>(text.size(), columns > 1 ? columns - 1 : 0));
  return text;
}

namespace progress_row {

std::string GiveBack() {
  return std::string(seq::kSaveCursor) + seq::kWholeScreen + seq::kRestoreCursor + seq::kEraseBelow;
}

std::string Reserve(int rows) {
  // Down one line and back up: on the bottom row this scrolls, and the column is kept.
  return std::string(seq::kIndex) + seq::kCursorUp + seq::kSaveCursor +
         seq::ScrollingRegion(1, rows - 1) + seq::kRestoreCursor;
}

std::string ReserveAgain(int rows) { return GiveBack() + Reserve(rows); }

std::string Draw(int rows, std::string_view text) {
  return std::string(seq::kSaveCursor) + seq::CursorTo(rows, 1) + std::string(text) +
         seq::kEraseLineEnd + seq::kRestoreCursor;
}

}  // namespace progress_row

std::chrono::milliseconds Progress::SteadyClock() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void Progress::Start(const ByteReader& file) {
  size_ = console_.Size();
  if (!Usable(size_)) return;
  file_ = &file;
  counts_ = ProgressCounts{};
  counts_.file_size = file.Size();
  // The set-up sequence has opened the printer: it tells now whether it counts what it took.
  counts_taken_ = printer_.BytesTaken().has_value();
  rows_in_flight_.clear();
  handed_ = RowInFlight{0, 0, 0, file.Position()};
  counts_.bytes_read = handed_.bytes_read;
  const std::chrono::milliseconds now = clock_();
  window_start_ = now;
  window_barcodes_ = 0;
  shown_ = true;
  // Told before it is written, and no longer kept only once the give-back is written: a stop in
  // between gives back at worst a region that is not set yet.
  console_.ReserveBottomRow(size_.rows);
  console_.WriteControl(progress_row::Reserve(size_.rows));
  Draw(now);
}

void Progress::InFlight(int barcodes) {
  ++handed_.rows;
  handed_.barcodes += barcodes;
  handed_.bytes_end = printer_.BytesHandedOver();
  handed_.bytes_read = file_->Position();
  rows_in_flight_.push_back(handed_);
}

void Progress::CountTaken() {
  const std::uint64_t taken = printer_.BytesTaken().value_or(printer_.BytesHandedOver());
  while (!rows_in_flight_.empty() && rows_in_flight_.front().bytes_end <= taken) {
    const RowInFlight& row = rows_in_flight_.front();
    counts_.rows = row.rows;
    counts_.barcodes = row.barcodes;
    counts_.bytes_read = row.bytes_read;
    rows_in_flight_.pop_front();
  }
}

void Progress::PrinterWaited() {
  if (!shown_ || held_since_) return;
  const std::chrono::milliseconds now = clock_();
  if (now >= next_draw_) Draw(now);
}

void Progress::Draw(std::chrono::milliseconds now) {
  const ScreenSize size = console_.Size();
  // After a stop (Ctrl+Z) the row was given back and the shell wrote below the messages.
  const bool released = console_.TakeBottomRowReleased();
  if (size != size_ || released) {
    if (!Usable(size)) {  // too small to keep a row apart: the screen is the messages' again
      console_.WriteControl(progress_row::GiveBack());
      console_.Flush();
      console_.ReserveBottomRow(0);
      shown_ = false;
      return;
    }
    size_ = size;
    console_.ReserveBottomRow(size_.rows);
    console_.WriteControl(progress_row::ReserveAgain(size_.rows));
  }
  if (counts_taken_) CountTaken();
  if (now - window_start_ >= kRateWindow) {
    counts_.per_second =
        (counts_.barcodes - window_barcodes_) * 1000 / (now - window_start_).count();
    window_start_ = now;
    window_barcodes_ = counts_.barcodes;
  }
  if (!counts_taken_) counts_.bytes_read = file_->Position();
  console_.WriteControl(progress_row::Draw(size_.rows, ProgressText(counts_, size_.columns)));
  console_.Flush();  // the next row may wait long for the printer
  next_draw_ = now + kInterval;
}

void Progress::Held() {
  if (shown_) held_since_ = clock_();
}

void Progress::Resumed() {
  if (!held_since_) return;
  // The rate's window starts that much later, as if the hold had taken no time.
  window_start_ += clock_() - *held_since_;
  held_since_.reset();
}

void Progress::End() {
  if (!shown_) return;
  shown_ = false;
  console_.WriteControl(progress_row::GiveBack());
  console_.ReserveBottomRow(0);
}

}  // namespace keldo
