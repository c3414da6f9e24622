/*
 * Interrupts a print run with stop, pause and termination keys and checks what reaches the
 * printer, the console and the exit status. A test first sets the moment of the key and queues the
 * answers, then calls Execute, which takes them in order. The moment is usually a count of bytes
 * strobed through the recording port, so the interruption falls inside a line. Afterwards the
 * strobed bytes are compared with those of an undisturbed run, which shows whether anything was
 * lost or sent twice.
 */
#include "run/keyboard_step_boundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/memory_keyboard.h"
#include "support/printer_bytes.h"
#include "support/run_harness.h"

namespace keldo {
namespace {

using test::MemoryKeyboard;
using test::Sj;

// The text takes 20 columns: seven full-width characters make 14, "(Y/N)" five and the blank one.
// The tests use the same 20 for the text read from the screen and for the blanks that erase it.
constexpr std::string_view kQuestion = "中止しますか？(Y/N) ";
using test::kSetupPcpr;

// A run of D123 whose line bytes go through a recording printer interface.
class KeyboardStepBoundaryTest : public ::testing::Test {
 protected:
  // The harness holds a pointer, so a test can put another port or none in its place before
  // Execute.
  KeyboardStepBoundaryTest() { run_.port = &port_; }

  // What an uninterrupted run puts through the interface.
  static std::string QuietBytes() {
    // A harness of its own keeps this run's console and keyboard apart from those of the test that
    // asks for the bytes.
    test::RunHarness quiet;
    test::RecordingPort quiet_port;
    quiet.port = &quiet_port;
    EXPECT_EQ(quiet.Execute("D123"), 0);
    return quiet_port.bytes_strobed;
  }
  // The set-up goes straight to the device and is not counted here, so a count of 2 stops the run
  // inside the text line, before its line end.
  void StopAfterBytes(std::size_t count) {
    run_.keyboard.PressStopWhen([this, count] { return port_.bytes_strobed.size() == count; });
  }
  long Questions() const {
    return std::count(run_.console.lines.begin(), run_.console.lines.end(), kQuestion);
  }

  test::RunHarness run_;
  test::RecordingPort port_;
};

TEST_F(KeyboardStepBoundaryTest, NoBlanksTheQuestionPutsTheCursorBackAndPrintingGoesOn) {
  StopAfterBytes(2);
  run_.keyboard.input = {"n"};
  std::string shown;
  int colour = 0, row = 0, column = 0;
  // The question is gone from the screen when Execute returns, so its text, colour and cursor are
  // captured while the keyboard waits for the answer.
  run_.keyboard.on_wait = [&] {
    shown = run_.console.screen.Text(1, 1, 20);
    colour = run_.console.screen.ColourAt(1, 1);
    row = run_.console.screen.row();
    column = run_.console.screen.column();
  };
  EXPECT_EQ(run_.Execute("D123"), 0);
  EXPECT_EQ(shown, kQuestion);
  EXPECT_EQ(colour, Console::kYellow);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 1);

  // Row 1 first held the set-up message, 14 full-width characters or 28 columns. Blanking 20
  // columns removes ten characters and leaves the last four.
  const test::ScreenModel& screen = run_.console.screen;
  // Row 1 keeps what the 20 blanks did not cover; the cursor went back to row 4, after the text
  // line's message, where the bar lines' messages follow.
  EXPECT_EQ(screen.Row(1), std::string(20, ' ') + "します。");
  EXPECT_EQ(screen.ColourAt(1, 1), Console::kWhite);
  EXPECT_EQ(screen.Row(2), "プリンタの初期設定をしました。");
  // Four messages stand here: one for the text line and three for the bar lines of the initial
  // height.
  for (int r = 3; r <= 6; ++r) EXPECT_EQ(screen.Row(r), "１行印字中です。") << "row " << r;
  EXPECT_EQ(screen.Row(7), "印字を終了しました。");
  EXPECT_TRUE(test::SameBytes(QuietBytes(), port_.bytes_strobed));
}

TEST_F(KeyboardStepBoundaryTest, YesClearsTheScreenAndSendsNothingMore) {
  StopAfterBytes(2);
  run_.keyboard.input = {"y"};
  // 130 is the shell's convention for an end by interrupt, 128 plus signal number 2.
  EXPECT_EQ(run_.Execute("D123"), 130);
  EXPECT_EQ(port_.bytes_strobed.size(), 2u);
  EXPECT_TRUE(test::SameBytes(kSetupPcpr, run_.device.bytes));  // not even the line end
  EXPECT_TRUE(run_.device.closed);
  EXPECT_TRUE(run_.console.screen.Blank());
  // Giving the console back must be the last call, after the screen is cleared.
  EXPECT_EQ(run_.console.calls.back(), "give back");
  EXPECT_EQ(run_.keyboard.given_back, 1);
}

struct KeyCase {
  std::string key;  // CP932; empty: the input has ended
  int exit_status;
};

// GoogleTest finds this by overload and uses it to show the parameter. The bytes are printed in
// hex because a key such as \xDD is not readable text on its own; taking them as unsigned char
// gives dd, where a signed value would be extended with leading f digits.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << (c.key.empty() ? "end of input" : "key");
  for (unsigned char b : c.key) *os << " " << std::hex << int{b};
}

class AbortAnswerTest : public KeyboardStepBoundaryTest,
                        public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AbortAnswerTest, OnlyTheYesKeysEndTheRun) {
  StopAfterBytes(2);
  // With nothing queued, the keyboard reports the end of input, which must count as yes.
  if (!GetParam().key.empty()) run_.keyboard.input = {GetParam().key};
  EXPECT_EQ(run_.Execute("D123"), GetParam().exit_status);
  EXPECT_EQ(Questions(), 1);
}

// Any key listed with status 0 declines, even Return, a cursor key's escape sequence and the
// full-width Y, which is two bytes in CP932.
INSTANTIATE_TEST_SUITE_P(Keys, AbortAnswerTest,
                         ::testing::Values(KeyCase{"Y", 130}, KeyCase{"y", 130},
                                           KeyCase{"\xDD", 130},  // ﾝ, the Y key in kana mode
                                           KeyCase{"", 130},      // nobody left to answer
                                           KeyCase{"N", 0}, KeyCase{"\xD0", 0},  // ﾐ
                                           KeyCase{"\r", 0}, KeyCase{"\x1B[A", 0},
                                           KeyCase{Sj("Ｙ"), 0}));

TEST_F(KeyboardStepBoundaryTest, ASecondStopWhileTheQuestionShowsBringsItAgainAfterNo) {
  StopAfterBytes(2);
  // The stop does not answer the question that is showing. The first "n" does, then the remembered
  // stop asks again and takes the second "n".
  run_.keyboard.input = {std::string(MemoryKeyboard::kStop), "n", "n"};
  EXPECT_EQ(run_.Execute("D123"), 0);
  EXPECT_EQ(Questions(), 2);
  EXPECT_EQ(port_.bytes_strobed.size(), QuietBytes().size());
}

TEST_F(KeyboardStepBoundaryTest, AStopDuringAnAnswerWaitsForReturnThenComesBeforeTheValueIsUsed) {
  run_.port = nullptr;
  // The stop and "1" both fall into the second wait, which reads a whole line. The "n" then
  // answers the abort question, and only after that is the "1" used as the printer type.
  run_.keyboard.input = {"y", std::string(MemoryKeyboard::kStop), "1", "n", "", "", "", "", ""};
  EXPECT_EQ(run_.Execute(""), 0);
  const auto& lines = run_.console.lines;
  const auto prompt =
      std::find(lines.begin(), lines.end(), "プリンタ種別を入力してください。(0,1)? ");
  const auto question = std::find(lines.begin(), lines.end(), kQuestion);
  const auto used = std::find(lines.begin(), lines.end(), "ＥＳＣ／Ｐに設定されました。");
  // Checking this one iterator is enough: the two comparisons below put the others before it, so
  // they cannot be the end either.
  ASSERT_NE(used, lines.end());
  EXPECT_LT(prompt, question);
  EXPECT_LT(question, used);
  EXPECT_EQ(run_.keyboard.waits[1], "line");
  EXPECT_EQ(run_.keyboard.waits[2], "key");  // the abort question, after the line
}

TEST_F(KeyboardStepBoundaryTest, AStopFreesARunWaitingForAPrinterThatStaysBusy) {
  // The port stays busy far longer than the 2000 accesses the test needs, so the run can end only
  // if the stop is noticed inside the waiting loop. The first answer sends it back to waiting, the
  // second ends it.
  test::RecordingPort busy(1 << 30);
  run_.port = &busy;
  // n is copied into the returned condition because it is gone once this helper returns; the port
  // outlives the run and is held by reference.
  auto reads = [&busy](std::size_t n) { return [&busy, n] { return busy.accesses.size() >= n; }; };
  run_.keyboard.PressStopWhen(reads(1000));
  run_.keyboard.PressStopWhen(reads(2000));
  run_.keyboard.input = {"n", "y"};
  EXPECT_EQ(run_.Execute("D123"), 130);
  EXPECT_EQ(Questions(), 2);
  EXPECT_TRUE(busy.bytes_strobed.empty());
}

TEST_F(KeyboardStepBoundaryTest, OnPlainLinesTheQuestionIsALineOfItsOwnAndHasNoEraser) {
  run_.console.has_screen = false;
  StopAfterBytes(2);
  run_.keyboard.input = {"n"};
  EXPECT_EQ(run_.Execute("D123"), 0);
  const auto& lines = run_.console.lines;
  // On a screen the question is wiped with 20 blanks, which on plain lines would show up as an
  // empty-looking line.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(20, ' ')), 0);
  const std::vector<std::string> around = {"１行印字中です。", std::string(kQuestion),
                                           "１行印字中です。"};
  EXPECT_NE(std::search(lines.begin(), lines.end(), around.begin(), around.end()), lines.end());
}

TEST_F(KeyboardStepBoundaryTest, ThePauseHoldsTheRunUntilACharacterKey) {
  run_.keyboard.PressPauseWhen([this] { return port_.bytes_strobed.size() == 2; });
  // Escape and Ctrl-S leave the pause in force and only "a" ends it, so the keyboard waits three
  // times while the strobed count stays at 2.
  run_.keyboard.input = {"\x1B", "\x13", "a"};
  std::vector<std::size_t> strobed_at_wait;
  run_.keyboard.on_wait = [&] { strobed_at_wait.push_back(port_.bytes_strobed.size()); };
  EXPECT_EQ(run_.Execute("D123"), 0);
  EXPECT_EQ(strobed_at_wait, (std::vector<std::size_t>{2, 2, 2}));
  EXPECT_TRUE(run_.keyboard.input.empty());
  EXPECT_EQ(Questions(), 0);
  EXPECT_EQ(port_.bytes_strobed.size(), QuietBytes().size());
}

TEST_F(KeyboardStepBoundaryTest, ATerminationWhileTheQuestionShowsEndsTheRun) {
  StopAfterBytes(2);
  run_.keyboard.input = {std::string(MemoryKeyboard::kTerminate)};
  // 143 is 128 plus 15, the number of the termination signal.
  EXPECT_EQ(run_.Execute("D123"), 143);
  EXPECT_EQ(port_.bytes_strobed.size(), 2u);
  EXPECT_EQ(run_.keyboard.given_back, 1);
}

// A stop cancels the device's job before it is closed; a run that ends otherwise leaves the job
// to print.
struct EndCase {
  // Also becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  std::string answer;  // to the abort question after two bytes; empty: no stop
  int write_errno;     // the set-up's write fails with it; 0: it does not
  int exit_status;
  bool cancelled;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunEndTest : public KeyboardStepBoundaryTest,
                   public ::testing::WithParamInterface<EndCase> {};

TEST_P(RunEndTest, OnlyAStopCancelsTheJob) {
  const EndCase& c = GetParam();
  if (!c.answer.empty()) {
    StopAfterBytes(2);
    run_.keyboard.input = {c.answer};
  }
  if (c.write_errno != 0) run_.device.fail_write = {{0, c.write_errno}};
  EXPECT_EQ(run_.Execute("D123"), c.exit_status);
  EXPECT_EQ(run_.device.cancelled, c.cancelled);
  EXPECT_TRUE(run_.device.closed);
  const auto& events = run_.timeline;
  const auto cancel = std::find(events.begin(), events.end(), "cancel");
  // When nothing was cancelled, the search yields the end of the timeline, which is before no
  // event, so the comparison is false as expected.
  EXPECT_EQ(cancel < std::find(events.begin(), events.end(), "close"), c.cancelled);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RunEndTest,
    ::testing::Values(EndCase{"Abort", "y", 0, 130, true},
                      EndCase{"Termination", std::string(MemoryKeyboard::kTerminate), 0, 143, true},
                      EndCase{"AbortDeclined", "n", 0, 0, false},
                      EndCase{"NormalEnd", "", 0, 0, false},
                      EndCase{"PrinterError", "", EIO, 25, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterKeyTest, LettersDigitsBlankAndReturnResumeAPause) {
  for (std::string key : {"a", "Z", "5", " ", "\r", "\n", "\xB1"})
    EXPECT_TRUE(IsCharacterKey(key)) << key;
  // The pause test depends on the first two being refused. A two-byte character is refused too,
  // although the single-byte kana \xB1 above is accepted.
  for (std::string key : {"\x13", "\x1B", "\x1B[A", "!", "\x82\xA0", ""}) {
    EXPECT_FALSE(IsCharacterKey(key)) << key;
  }
}

}  // namespace
}  // namespace keldo
