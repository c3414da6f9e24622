#include "run/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "support/memory_files.h"
#include "support/run_harness.h"
#include "support/screen_model.h"

namespace keldo {
namespace {

using test::MemoryKeyboard;
using test::ScreenModel;

struct TextCase {
  ProgressCounts counts;
  int columns;
  std::string text;
};

TEST(ProgressTextTest, CountsShareAndRateFitTheRow) {
  const std::vector<TextCase> cases = {
      {{0, 0, 0, std::nullopt, std::nullopt}, 80, "rows: 0   barcodes: 0"},
      {{12, 48, 37, 100, 1520}, 80, "rows: 12   barcodes: 48   data file: 37%   1520 barcodes/s"},
      {{1, 4, 999, 1000, std::nullopt}, 80, "rows: 1   barcodes: 4   data file: 99%"},
      {{1, 4, 1200, 1000, std::nullopt}, 80, "rows: 1   barcodes: 4   data file: 100%"},  // grew
      {{1, 4, 0, 0, std::nullopt}, 80, "rows: 1   barcodes: 4"},  // an empty size tells nothing
      {{12, 48, 37, 100, 1520}, 20, "rows: 12   barcodes"},       // never the last column
      {{12, 48, 37, 100, 1520}, 1, ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(ProgressText(c.counts, c.columns), c.text) << c.text;
}

TEST(ProgressRowTest, EscapeSequences) {
  EXPECT_EQ(progress_row::Reserve(25),
            "\x1B"
            "D\x1B[A\x1B"
            "7\x1B[1;24r\x1B"
            "8");
  EXPECT_EQ(progress_row::Draw(25, "rows: 1"),
            "\x1B"
            "7\x1B[25;1Hrows: 1\x1B[K\x1B"
            "8");
  EXPECT_EQ(progress_row::GiveBack(),
            "\x1B"
            "7\x1B[r\x1B"
            "8\x1B[J");
  EXPECT_EQ(progress_row::ReserveAgain(30), progress_row::GiveBack() + progress_row::Reserve(30));
}

// The messages scroll above the progress row, also when the cursor stood on the bottom row when
// it was taken; the cursor keeps its column throughout.
TEST(ProgressRowTest, MessagesScrollAboveTheRow) {
  ScreenModel screen;
  for (int r = 1; r < ScreenModel::kRows; ++r) {
    screen.Put("line " + std::to_string(r));
    screen.NewLine();
  }
  screen.Put("ab");
  ASSERT_EQ(screen.row(), 25);
  screen.Control(progress_row::Reserve(25));
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 3);
  EXPECT_EQ(screen.Row(1), "line 2");
  EXPECT_EQ(screen.Row(24), "ab");
  EXPECT_EQ(screen.region_bottom(), 24);
  screen.Control(progress_row::Draw(25, "rows: 1"));
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 3);
  for (int i = 0; i < 3; ++i) screen.NewLine();
  EXPECT_EQ(screen.Row(21), "ab");
  EXPECT_EQ(screen.Row(25), "rows: 1");
  screen.Control(progress_row::GiveBack());
  EXPECT_EQ(screen.Row(25), "");
  EXPECT_EQ(screen.Row(21), "ab");
  EXPECT_EQ(screen.region_bottom(), 25);
  EXPECT_EQ(screen.row(), 24);
}

TEST(ByteReaderTest, PositionCountsTheBytesTakenAcrossBlocks) {
  test::MemoryReader file("abcdefgh", 3);
  EXPECT_EQ(file.Position(), 0u);
  for (std::uint64_t taken = 1; taken <= 8; ++taken) {
    ASSERT_NE(file.Peek(), ByteReader::kEnd);
    file.Skip();
    EXPECT_EQ(file.Position(), taken);
  }
  EXPECT_EQ(file.Peek(), ByteReader::kEnd);
  EXPECT_EQ(file.Position(), 8u);
  EXPECT_EQ(file.Size(), 8u);
}

const std::string kGiveBack = "control \\e7\\e[r\\e8\\e[J";

bool IsControl(const std::string& call) { return call.rfind("control ", 0) == 0; }

// Whether any row of the screen shows the progress row's text.
bool ProgressShown(const ScreenModel& screen) {
  for (int r = 1; r <= screen.rows(); ++r) {
    if (screen.Row(r).find("barcodes:") != std::string::npos) return true;
  }
  return false;
}

// File mode with 200 items (7 bytes each after a 12-byte header), 4 to a row, on a terminal that
// tells its size; the clock goes 40 ms on per reading, so the row is drawn every third printed row.
class ProgressRunTest : public ::testing::Test {
 protected:
  ProgressRunTest() {
    std::string data = "**********\r\n";
    for (int i = 0; i < 200; ++i) data += std::to_string(10000 + i) + "\r\n";
    run_.files.files["DATA.TXT"] = data;
    run_.console.tells_size = true;
  }
  int Execute() { return run_.Execute("FDATA.TXT"); }
  // True from the first message of the row after `rows` rows (two set-up messages, then four
  // printed lines a row).
  bool AfterRows(int rows) const { return run_.console.lines.size() > 2u + 4u * rows; }
  // The calls that came after the last give-back of the progress row.
  std::vector<std::string> CallsAfterGiveBack() const {
    const auto& calls = run_.console.calls;
    const auto last = std::find(calls.rbegin(), calls.rend(), kGiveBack);
    EXPECT_NE(last, calls.rend()) << "the progress row was not given back";
    return {last.base(), calls.end()};
  }

  test::RunHarness run_;
};

TEST_F(ProgressRunTest, TheBottomRowShowsProgressWhileTheMessagesScrollAbove) {
  run_.keyboard.PressPauseWhen([this] { return AfterRows(12); });
  run_.keyboard.input = {"x"};
  ScreenModel during;
  run_.keyboard.on_wait = [&] { during = run_.console.screen; };
  EXPECT_EQ(Execute(), 0);

  // Drawn at the start and after rows 3, 6, 9 and 12: (12 + 48 * 7) of 1412 bytes read.
  EXPECT_EQ(during.Row(25), "rows: 12   barcodes: 48   data file: 24%");
  EXPECT_EQ(during.region_bottom(), 24);
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(during.Row(r), "１行印字中です。") << "row " << r;
  EXPECT_EQ(during.Row(24), "");
  EXPECT_EQ(during.row(), 24);

  EXPECT_FALSE(ProgressShown(run_.console.screen));
  EXPECT_EQ(run_.console.screen.region_bottom(), 25);
  EXPECT_EQ(run_.console.screen.Row(24), "印字を終了しました。");
  const std::vector<std::string> after = CallsAfterGiveBack();
  EXPECT_EQ(std::count_if(after.begin(), after.end(), IsControl), 0);
  EXPECT_NE(std::find(after.begin(), after.end(), "write 印字を終了しました。"), after.end());
}

TEST_F(ProgressRunTest, TheRateIsMeasuredOverASecond) {
  EXPECT_EQ(Execute(), 0);
  // 40 ms a reading, one at the start and one a row: the draw after row 27 is the first a second
  // after the start, with 108 barcodes in 1080 ms.
  const auto& calls = run_.console.calls;
  EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                         [](const std::string& call) {
                           return call.find("rows: 9   barcodes: 36   data file: 18%\\e[K") !=
                                      std::string::npos &&
                                  call.find("barcodes/s") == std::string::npos;
                         }),
            calls.end());
  EXPECT_NE(std::find_if(
                calls.begin(), calls.end(),
                [](const std::string& call) {
                  return call.find("rows: 27   barcodes: 108   data file: 54%   100 barcodes/s") !=
                         std::string::npos;
                }),
            calls.end());
}

// The progress rows a run drew, in order.
std::vector<std::string> DrawnRows(const test::RunHarness& run) {
  std::vector<std::string> rows;
  for (const std::string& call : run.console.calls) {
    const std::size_t at = call.find("rows: ");
    if (IsControl(call) && at != std::string::npos) rows.push_back(call.substr(at));
  }
  return rows;
}

// The counts of a drawn progress row ("rows: R   barcodes: B   data file: S%...").
struct DrawnCounts {
  int rows;
  int barcodes;
  int share;
};

DrawnCounts CountsOf(const std::string& row) {
  DrawnCounts counts{-1, -1, -1};
  std::sscanf(row.c_str(), "rows: %d   barcodes: %d   data file: %d%%", &counts.rows,
              &counts.barcodes, &counts.share);
  return counts;
}

// A printer that tells what it has taken and takes nothing until the end of the job: the row
// shows none of the rows handed over while they are printed, moves during the wait for the end
// of the job, and reaches the whole file just before the closing message.
TEST_F(ProgressRunTest, APrinterThatTellsWhatItTookIsCountedByWhatItTook) {
  run_.device.printer_lag = std::numeric_limits<std::size_t>::max();
  run_.device.lag_taken_per_slice = 1000;
  run_.device.waits = &run_.steps;
  EXPECT_EQ(Execute(), 0);
  const std::vector<std::string> drawn = DrawnRows(run_);
  ASSERT_FALSE(drawn.empty());
  int previous_rows = 0;
  bool between = false;
  for (const std::string& row : drawn) {
    const DrawnCounts counts = CountsOf(row);
    EXPECT_EQ(counts.barcodes, 4 * counts.rows) << row;
    EXPECT_GE(counts.rows, previous_rows) << row;
    between = between || (counts.rows > 0 && counts.rows < 50);
    previous_rows = counts.rows;
  }
  // The rows drawn while the 50 rows were handed over (the first ten draws at least) show none.
  ASSERT_GT(drawn.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(CountsOf(drawn[i]).rows, 0) << drawn[i];
  EXPECT_TRUE(between) << "the row did not move during the end of the job";
  EXPECT_EQ(CountsOf(drawn.back()).rows, 50) << drawn.back();
  EXPECT_EQ(CountsOf(drawn.back()).share, 100) << drawn.back();
  const std::vector<std::string> after = CallsAfterGiveBack();
  EXPECT_NE(std::find(after.begin(), after.end(), "write 印字を終了しました。"), after.end());
}

// A pause or the abort question answered N, at row 6, that lasts a minute draws what one that
// takes no time draws: the rate counts printing time only.
TEST_F(ProgressRunTest, TheRateLeavesOutTheTimeHeld) {
  struct Hold {
    const char* name;
    bool pause;
    std::string key;
  };
  for (const Hold& hold : {Hold{"pause", true, "x"}, Hold{"question", false, "n"}}) {
    std::vector<std::string> drawn[2];
    for (const std::chrono::milliseconds held :
         {std::chrono::milliseconds(0), std::chrono::milliseconds(60000)}) {
      test::RunHarness run;
      run.files.files = run_.files.files;
      run.console.tells_size = true;
      const auto at_row_6 = [&run] { return run.console.lines.size() > 2u + 4u * 6; };
      if (hold.pause) {
        run.keyboard.PressPauseWhen(at_row_6);
      } else {
        run.keyboard.PressStopWhen(at_row_6);
      }
      run.keyboard.input = {hold.key};
      run.keyboard.on_wait = [&run, held] { run.now += held; };
      EXPECT_EQ(run.Execute("FDATA.TXT"), 0) << hold.name;
      drawn[held.count() == 0 ? 0 : 1] = DrawnRows(run);
    }
    EXPECT_EQ(drawn[0], drawn[1]) << hold.name;
    EXPECT_NE(std::find_if(drawn[1].begin(), drawn[1].end(),
                           [](const std::string& row) {
                             return row.find("barcodes/s") != std::string::npos;
                           }),
              drawn[1].end())
        << hold.name << ": no rate after the hold";
  }
}

TEST_F(ProgressRunTest, NothingIsDrawnWhileTheQuestionIsShown) {
  run_.keyboard.PressStopWhen([this] { return AfterRows(6); });
  run_.keyboard.input = {"n"};
  EXPECT_EQ(Execute(), 0);
  const auto& calls = run_.console.calls;
  const auto asked = std::find(calls.begin(), calls.end(), "save");
  ASSERT_NE(asked, calls.end());
  const auto answered = std::find(asked, calls.end(), "restore");
  ASSERT_NE(answered, calls.end());
  EXPECT_EQ(std::count_if(asked, answered, IsControl), 0);
  EXPECT_NE(std::count_if(answered, calls.end(), IsControl), 0);  // drawn again afterwards
}

TEST_F(ProgressRunTest, AChangeOfSizeMovesTheRow) {
  run_.keyboard.PressPauseWhen([this] { return AfterRows(5); });
  run_.keyboard.PressPauseWhen([this] { return AfterRows(12); });
  run_.keyboard.input = {"x", "x"};
  int waits = 0;
  ScreenModel during;
  run_.keyboard.on_wait = [&] {
    if (++waits == 1) {
      run_.console.screen.Resize(30, 60);
    } else {
      during = run_.console.screen;
    }
  };
  EXPECT_EQ(Execute(), 0);
  EXPECT_EQ(during.region_bottom(), 29);
  EXPECT_EQ(during.Row(30), "rows: 12   barcodes: 48   data file: 24%");
  for (int r = 1; r < 30; ++r) {
    EXPECT_EQ(during.Row(r).find("barcodes:"), std::string::npos) << "row " << r;
  }
  EXPECT_FALSE(ProgressShown(run_.console.screen));
  EXPECT_EQ(run_.console.screen.region_bottom(), 30);
}

TEST_F(ProgressRunTest, AfterAStopTheRowIsTakenAndDrawnAgain) {
  run_.keyboard.PressPauseWhen([this] { return AfterRows(5); });
  run_.keyboard.PressPauseWhen([this] { return AfterRows(12); });
  run_.keyboard.input = {"x", "x"};
  int waits = 0;
  int kept_during_run = 0;
  ScreenModel during;
  run_.keyboard.on_wait = [&] {
    if (++waits == 1) {
      // Ctrl+Z and fg while paused: the stop erased the row and gave the whole screen back.
      kept_during_run = run_.console.reserved_bottom_row;
      run_.console.screen.Control(
          "\x1B"
          "7"
          "\x1B[r\x1B[25;1H\x1B[2K\x1B"
          "8");
      run_.console.bottom_row_released = true;
    } else {
      during = run_.console.screen;
    }
  };
  EXPECT_EQ(Execute(), 0);
  EXPECT_EQ(kept_during_run, 25);
  EXPECT_EQ(during.region_bottom(), 24);
  EXPECT_EQ(during.Row(25), "rows: 12   barcodes: 48   data file: 24%");
  EXPECT_EQ(run_.console.reserved_bottom_row, 0);
  EXPECT_FALSE(ProgressShown(run_.console.screen));
}

struct WayOut {
  const char* name;
  int status;
  void (*arrange)(test::RunHarness&, std::function<bool()> mid_run);
};

class ProgressWayOutTest : public ProgressRunTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ProgressWayOutTest, TheRowIsGoneAndTheRegionGivenBackFirst) {
  GetParam().arrange(run_, [this] { return AfterRows(7); });
  EXPECT_EQ(Execute(), GetParam().status);
  EXPECT_FALSE(ProgressShown(run_.console.screen));
  EXPECT_EQ(run_.console.screen.region_top(), 1);
  EXPECT_EQ(run_.console.screen.region_bottom(), 25);
  const std::vector<std::string> after = CallsAfterGiveBack();
  EXPECT_EQ(std::count_if(after.begin(), after.end(), IsControl), 0);
  EXPECT_EQ(run_.console.calls.back(), "give back");
  // Nothing of the run is written between the progress row's end and the console's give-back
  // but the closing message (at a normal end) and the flush before the report.
  for (const std::string& call : after) {
    EXPECT_TRUE(call == "write 印字を終了しました。" || call == "end line" || call == "flush" ||
                call == "give back")
        << call;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Every, ProgressWayOutTest,
    ::testing::Values(WayOut{"normal_end", 0, [](test::RunHarness&, std::function<bool()>) {}},
                      WayOut{"error_report", 25,
                             [](test::RunHarness& run, std::function<bool()>) {
                               run.device.fail_write = {{1 + 9 * 7, EIO}};
                             }},
                      WayOut{"out_of_memory", 14,
                             [](test::RunHarness& run, std::function<bool()> mid_run) {
                               run.keyboard.PressPauseWhen(mid_run);
                               run.keyboard.on_wait = [] { throw std::bad_alloc(); };
                             }},
                      WayOut{"abort", 130,
                             [](test::RunHarness& run, std::function<bool()> mid_run) {
                               run.keyboard.PressStopWhen(mid_run);
                               run.keyboard.input = {"y"};
                             }},
                      WayOut{"sigterm", 143,
                             [](test::RunHarness& run, std::function<bool()> mid_run) {
                               run.keyboard.PressStopWhen(mid_run);
                               run.keyboard.input = {std::string(MemoryKeyboard::kTerminate)};
                             }}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

// --quiet: no progress row and no message of the run, but the abort question; the same bytes.
TEST_F(ProgressRunTest, QuietLeavesOutTheRowAndTheMessagesButNotTheQuestion) {
  EXPECT_EQ(Execute(), 0);
  test::RunHarness quiet;
  quiet.quiet = true;
  quiet.files.files = run_.files.files;
  quiet.console.tells_size = true;
  // Halfway through the printing.
  quiet.keyboard.PressStopWhen(
      [&] { return quiet.device.bytes.size() > run_.device.bytes.size() / 2; });
  quiet.keyboard.input = {"n"};
  EXPECT_EQ(quiet.Execute("FDATA.TXT"), 0);
  const auto& calls = quiet.console.calls;
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), IsControl), 0);
  // The question and, after the N, its eraser.
  EXPECT_EQ(quiet.console.lines,
            (std::vector<std::string>{"中止しますか？(Y/N) ", std::string(20, ' ')}));
  EXPECT_EQ(quiet.device.bytes, run_.device.bytes);
}

TEST_F(ProgressRunTest, PlainLinesAndATerminalOfUnknownSizeGetNone) {
  EXPECT_EQ(Execute(), 0);
  const std::vector<std::string> lines_with_progress = run_.console.lines;
  const std::string printed_with_progress = run_.device.bytes;

  for (const bool has_screen : {false, true}) {
    test::RunHarness plain;
    plain.files.files = run_.files.files;
    plain.console.has_screen = has_screen;
    plain.console.tells_size = !has_screen;  // plain lines have no size to tell, whatever
    EXPECT_EQ(plain.Execute("FDATA.TXT"), 0);
    EXPECT_EQ(std::count_if(plain.console.calls.begin(), plain.console.calls.end(), IsControl), 0);
    EXPECT_EQ(plain.console.lines, lines_with_progress);
    EXPECT_EQ(plain.device.bytes, printed_with_progress);
  }
}

}  // namespace
}  // namespace keldo
