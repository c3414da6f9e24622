#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/step_boundary.h"
#include "printer/system_printer.h"

namespace keldo {

// What the progress row of file mode tells.
struct ProgressCounts {
  std::int64_t rows = 0;
  std::int64_t barcodes = 0;
  std::uint64_t bytes_read = 0;
  std::optional<std::uint64_t> file_size;  // the share read is shown when the size is known
  std::optional<std::int64_t> per_second;  // barcodes per second, once a second has been measured
};

// The progress row's text (ASCII), cut to columns - 1 so that it never wraps.
std::string ProgressText(const ProgressCounts& counts, int columns);

// The escape sequences of the progress row on a terminal of `rows` rows: the messages scroll in
// rows 1 to rows - 1, the progress stays on the last row. Each one leaves the cursor where it
// found it (ESC 7 and ESC 8 around every move and around setting the region, which homes it).
namespace progress_row {
// Frees the bottom row, scrolling the screen up one line when the cursor stands on it, and keeps
// the messages above it.
std::string Reserve(int rows);
std::string Draw(int rows, std::string_view text);
// The whole screen scrolls again, and the progress row is erased wherever the terminal has moved
// it: it is the only text below the cursor, since the messages end at the cursor.
std::string GiveBack();
// After a change of size: given back, then the new bottom row reserved.
std::string ReserveAgain(int rows);
}  // namespace progress_row

// The progress row of file mode on a terminal. Fed once per printed row; drawn at most ten times
// a second. Between draws a row costs a counter and a clock read; on plain lines a flag test.
// It is drawn only between the rows of file mode, never inside a step boundary, so it never
// writes while the abort question or a pause is shown (they share the terminal's one saved
// cursor); a change of size seen meanwhile is drawn at the next row.
//
// The rate leaves out the time that the run is held at the abort question or in a pause, which
// `steps` tells it.
//
// Rows, barcodes, share and rate count what the printer has taken: where the printer tells it (a
// socket), a row counts once the printer has taken its last byte, and the row is drawn in the
// waits for the printer too (`steps` tells them), the end of the job's included; elsewhere a row
// counts once it is handed over.
class Progress final : public HoldObserver, public WaitObserver {
 public:
  using Clock = std::function<std::chrono::milliseconds()>;
  static constexpr std::chrono::milliseconds kInterval{100};
  static constexpr std::chrono::milliseconds kRateWindow{1000};
  static std::chrono::milliseconds SteadyClock();

  Progress(Console& console, StepBoundary& steps, const SystemPrinter& printer, Clock clock)
      : console_(console), steps_(steps), printer_(printer), clock_(std::move(clock)) {
    steps_.ObserveHolds(this);
    steps_.ObserveWaits(this);
  }
  ~Progress() {
    steps_.ObserveHolds(nullptr);
    steps_.ObserveWaits(nullptr);
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // File mode begins reading `file`: on a terminal that tells its size the bottom row is taken.
  void Start(const ByteReader& file);
  // One more row handed to the printer, holding `barcodes` barcodes.
  void RowPrinted(int barcodes) {
    if (!shown_) return;
    if (counts_taken_) {
      InFlight(barcodes);
    } else {
      ++counts_.rows;
      counts_.barcodes += barcodes;
    }
    const std::chrono::milliseconds now = clock_();
    if (now >= next_draw_) Draw(now);
  }
  // The row cleared and the region given back; at every way out, before any other text.
  void End();

  void Held() override;
  void Resumed() override;
  void PrinterWaited() override;

 private:
  // A row handed over whose last byte the printer may not have taken yet.
  struct RowInFlight {
    std::uint64_t bytes_end;  // the bytes handed over up to its end
    std::int64_t rows;
    std::int64_t barcodes;
    std::uint64_t bytes_read;  // of the data file
  };

  void InFlight(int barcodes);
  // The rows that the printer has taken move to the counts shown.
  void CountTaken();
  void Draw(std::chrono::milliseconds now);

  Console& console_;
  StepBoundary& steps_;
  const SystemPrinter& printer_;
  Clock clock_;
  const ByteReader* file_ = nullptr;
  bool shown_ = false;
  ScreenSize size_;
  ProgressCounts counts_;
  // The printer tells what it has taken: the rows handed over wait in rows_in_flight_, as few as
  // its queues hold.
  bool counts_taken_ = false;
  std::deque<RowInFlight> rows_in_flight_;
  RowInFlight handed_{};  // the last row handed over
  std::chrono::milliseconds next_draw_{0};
  std::chrono::milliseconds window_start_{0};
  std::int64_t window_barcodes_ = 0;
  std::optional<std::chrono::milliseconds> held_since_;
};

}  // namespace keldo
