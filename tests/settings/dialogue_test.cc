/*
 * Runs the settings dialogue on a console and a keyboard held in memory, then checks the lines
 * shown, the settings stored and the reason given when the run is stopped. All keys and lines are
 * queued before the dialogue starts, since one call works through them to the end; a queue that
 * runs dry stands for the end of input. Tests in which the run is stopped build their own console,
 * keyboard and boundary for each round, so nothing is left over from the round before. The last
 * tests run the whole program and compare its printer output with that of the command-line
 * switches.
 */
#include "settings/dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "run/keyboard_step_boundary.h"
#include "settings/usage_text.h"
#include "support/bytes.h"
#include "support/memory_keyboard.h"
#include "support/memory_platform.h"
#include "support/run_harness.h"

namespace keldo {
namespace {

using test::MemoryKeyboard;
using test::Sj;

// The dialogue alone on the in-memory console and keyboard.
class DialogueTest : public ::testing::Test {
 protected:
  // keys_and_lines: UTF-8, in the order the user gives them.
  void Give(const std::vector<std::string>& keys_and_lines) {
    for (const std::string& entry : keys_and_lines) {
      // Entries that start with '<' are marks for the keyboard, not typed text, and go in
      // unconverted. The rest is converted to the encoding in which the dialogue receives its
      // answers. Calls add to the queue, so a test may call Give more than once.
      keyboard_.input.push_back(entry.front() == '<' ? entry : Sj(entry));
    }
  }
  void Run() { RunDialogue(console_, keyboard_, steps_, settings_); }
  // Compares whole lines, and only lines that have been ended: a prompt still waiting for its
  // answer is in open_line instead.
  long Count(const std::string& line) const {
    return std::count(console_.lines.begin(), console_.lines.end(), line);
  }

  test::MemoryConsole console_;
  MemoryKeyboard keyboard_;
  // Built from the two members above it. Members are initialised in the order of their
  // declaration, so it has to stay below them.
  KeyboardStepBoundary steps_{console_, keyboard_};
  Settings settings_;
};

TEST_F(DialogueTest, ReturnOnEveryQuestionKeepsTheInitialValuesAndShowsEveryText) {
  // One key for the opening question, then six empty lines, one for each setting.
  Give({"y", "", "", "", "", "", ""});
  Run();
  std::vector<std::string> expected;
  for (std::string_view line : UsageLines()) expected.emplace_back(line);
  // Longer than a source line, so written in two parts.
  const std::string stop_hint =
      "この画面で設定中にプログラムを終了したい場合は、ＳＴＯＰキーを押してから、"
      "リターンキーを押してください。";
  // The numbers in these texts are the initial settings: printer 0, margin 6, height 3, narrow bar
  // 2, digits 1 and no data. A change of an initial value has to be made here as well.
  const std::vector<std::string> questions = {
      "対話設定に行きますか？（Ｙ／Ｎ）",
      stop_hint,
      "現在設定されているプリンタは 0 です。（０：ＰＣＰＲ　１：ＥＳＣ／Ｐ）",
      "プリンタ種別を入力してください。(0,1)? ",
      "現在設定されている左マージンは 6 桁です。",
      "桁数を入力してください。",
      "バーコードの印字縦幅は 3 行です。(1-4)",
      "幅の行数を入力してください。",
      "バーコードの細線のドット数は 2 ドットです。(1-4)",
      "ドット数を入力してください。? ",
      "バーコードの上の数字の設定は 1  (0:印字しない 1:印字する)",
      "バーコードの上に数字を印字しますか？ ? ",
      "印字データは””です。",
      "データを入力してください。（数字のみ）? ",
  };
  expected.insert(expected.end(), questions.begin(), questions.end());
  EXPECT_EQ(console_.lines, expected);
  const Settings initial;
  EXPECT_EQ(settings_.printerType, initial.printerType);
  EXPECT_EQ(settings_.marginColumns, initial.marginColumns);
  EXPECT_EQ(settings_.barHeightLines, initial.barHeightLines);
  EXPECT_EQ(settings_.narrowDots, initial.narrowDots);
  EXPECT_EQ(settings_.showDigits, initial.showDigits);
  EXPECT_EQ(settings_.barcodeData, "");
  // The opening question waits for a single key, so "y" works without Return; the six answers are
  // read as lines.
  EXPECT_EQ(keyboard_.waits,
            (std::vector<std::string>{"key", "line", "line", "line", "line", "line", "line"}));
}

// The answers stand in the order of the questions: printer type, margin, bar height, narrow dots,
// digits, data. The expected data is UTF-8 too and is converted before it is compared.
struct AnswersCase {
  std::vector<std::string> answers;  // the six typed answers, UTF-8
  Settings expected;
  std::string confirmation;  // the printer-type line, or empty when none is shown
};

// Brackets make empty answers visible: six of them print as [][][][][][].
void PrintTo(const AnswersCase& c, std::ostream* os) {
  for (const std::string& a : c.answers) *os << '[' << a << ']';
}

// Takes the parameter interface alone, because TestWithParam would bring in a second
// ::testing::Test base beside the one of DialogueTest.
class DialogueAnswersTest : public DialogueTest,
                            public ::testing::WithParamInterface<AnswersCase> {};

TEST_P(DialogueAnswersTest, SetsTheFields) {
  Give({"y"});
  Give(GetParam().answers);
  Run();
  const Settings& want = GetParam().expected;
  EXPECT_EQ(settings_.printerType, want.printerType);
  EXPECT_EQ(settings_.marginColumns, want.marginColumns);
  EXPECT_EQ(settings_.barHeightLines, want.barHeightLines);
  EXPECT_EQ(settings_.narrowDots, want.narrowDots);
  EXPECT_EQ(settings_.showDigits, want.showDigits);
  EXPECT_EQ(settings_.barcodeData, Sj(want.barcodeData));
  // Adds up both confirmations, so that a wrong one, or one shown beside the right one, fails
  // here; the check below then tells which of the two it was.
  EXPECT_EQ(Count("ＰＣＰＲに設定されました。") + Count("ＥＳＣ／Ｐに設定されました。"),
            GetParam().confirmation.empty() ? 0 : 1);
  if (!GetParam().confirmation.empty()) {
    EXPECT_EQ(Count(GetParam().confirmation), 1);
  }
}

// Takes the values in the order of the answers. The casts are needed because the fields are 16
// bits wide.
Settings With(int printer, int margin, int height, int narrow, int digits, std::string data) {
  Settings s;
  s.printerType = static_cast<std::int16_t>(printer);
  s.marginColumns = static_cast<std::int16_t>(margin);
  s.barHeightLines = static_cast<std::int16_t>(height);
  s.narrowDots = static_cast<std::int16_t>(narrow);
  s.showDigits = static_cast<std::int16_t>(digits);
  s.barcodeData = std::move(data);
  return s;
}

// The printer type is compared as text once outer blanks are gone, so " 1 " sets it and "01" does
// not. The other numbers are converted: "abc" gives 0, "2.5" gives 2 and "3.5" gives 4. The ranges
// named in the prompts are not enforced, so a height of -1 is stored as typed.
INSTANTIATE_TEST_SUITE_P(
    Answers, DialogueAnswersTest,
    ::testing::Values(
        AnswersCase{{"1", "", "", "", "", "123"},
                    With(1, 6, 3, 2, 1, "123"),
                    "ＥＳＣ／Ｐに設定されました。"},
        AnswersCase{
            {"0", "", "", "", "", ""}, With(0, 6, 3, 2, 1, ""), "ＰＣＰＲに設定されました。"},
        // only the exact answers 0 and 1 set the printer type
        AnswersCase{{"2", "", "", "", "", ""}, With(0, 6, 3, 2, 1, ""), ""},
        AnswersCase{
            {" 1 ", "", "", "", "", ""}, With(1, 6, 3, 2, 1, ""), "ＥＳＣ／Ｐに設定されました。"},
        AnswersCase{{"01", "", "", "", "", ""}, With(0, 6, 3, 2, 1, ""), ""},
        // numbers: a full-width digit, a half going to the even neighbour, no number at all
        AnswersCase{{"", "8", "３", "2.5", "0", ""}, With(0, 8, 3, 2, 0, ""), ""},
        AnswersCase{{"", "abc", "-1", "3.5", "2", ""}, With(0, 0, -1, 4, 2, ""), ""},
        // data: kept in its case, a quoted comma taken whole
        AnswersCase{{"", "", "", "", "", "abc"}, With(0, 6, 3, 2, 1, "abc"), ""},
        AnswersCase{{"", "", "", "", "", "\"1,2\""}, With(0, 6, 3, 2, 1, "1,2"), ""},
        AnswersCase{{"", "", "", "", "", "データ"}, With(0, 6, 3, 2, 1, "データ"), ""}));

TEST_F(DialogueTest, OtherKeysAtTheQuestionAreIgnoredWithoutShowingItAgain) {
  // Four keys that are passed over and then "Y" make the five key waits counted below; the six
  // empty lines answer the settings.
  Give({"a", "\r", "ア", "Q", "Y", "", "", "", "", "", ""});
  Run();
  EXPECT_EQ(Count("対話設定に行きますか？（Ｙ／Ｎ）"), 1);
  EXPECT_EQ(std::count(keyboard_.waits.begin(), keyboard_.waits.end(), "key"), 5);
}

TEST_F(DialogueTest, KeysThatDeclineEndTheRunAsANormalEnd) {
  for (std::string key : {"n", "N", "ﾐ", "<END>"}) {
    test::MemoryConsole screen;
    MemoryKeyboard keys;
    // For "<END>" the queue stays empty, so the first wait already meets the end of input.
    if (key != "<END>") keys.input.push_back(Sj(key));
    KeyboardStepBoundary boundary(screen, keys);
    try {
      RunDialogue(screen, keys, boundary, settings_);
      ADD_FAILURE() << "the dialogue went on after " << key;
    } catch (const RunStop& stop) {
      // At this question the end of input counts as declining. At a later answer it is a break.
      EXPECT_EQ(stop.reason(), RunStop::Reason::kDeclined) << key;
    }
    // No Return was typed, so the question is still the open line and has not joined the finished
    // ones.
    EXPECT_EQ(screen.open_line, "対話設定に行きますか？（Ｙ／Ｎ）") << key;
  }
}

TEST_F(DialogueTest, TheKanaOfTheYKeyOpensTheDialogue) {
  // The dialogue must have gone on to the answers, since only the typed "1" can change the printer
  // type from 0.
  Give({"ﾝ", "1", "", "", "", "", ""});
  Run();
  EXPECT_EQ(settings_.printerType, 1);
}

TEST_F(DialogueTest, ACommaIsRefusedAndTheSamePromptShownAgain) {
  // The first "1,2" is refused at the margin and "8" takes its place. The second is refused at the
  // data, where the quoted form then passes as one value.
  Give({"y", "", "1,2", "8", "", "", "", "1,2", "\"1,2\""});
  Run();
  const std::vector<std::string> margin = {"桁数を入力してください。", "", "再入力してください",
                                           "桁数を入力してください。"};
  // std::search asks for the four lines in direct succession, so it also proves that nothing else
  // was shown between the refusal and the repeated prompt.
  EXPECT_NE(std::search(console_.lines.begin(), console_.lines.end(), margin.begin(), margin.end()),
            console_.lines.end());
  const std::vector<std::string> data = {"データを入力してください。（数字のみ）? ", "",
                                         "再入力してください",
                                         "データを入力してください。（数字のみ）? "};
  EXPECT_NE(std::search(console_.lines.begin(), console_.lines.end(), data.begin(), data.end()),
            console_.lines.end());
  EXPECT_EQ(settings_.marginColumns, 8);
  EXPECT_EQ(settings_.barcodeData, "1,2");
}

TEST_F(DialogueTest, TheBreakKeyOrTheEndOfInputAtAnAnswerEndsTheRunWithBreak) {
  for (bool at_end : {false, true}) {
    test::MemoryConsole screen;
    MemoryKeyboard keys;
    keys.input = {"y", "1"};
    // With the break put after "y" the run stops at the printer question. Without it "1" answers
    // that question, and the queue runs dry at the margin, which is why the two open prompts
    // expected below differ.
    if (!at_end) keys.input.insert(keys.input.begin() + 1, std::string(MemoryKeyboard::kBreak));
    KeyboardStepBoundary boundary(screen, keys);
    try {
      RunDialogue(screen, keys, boundary, settings_);
      ADD_FAILURE() << "no break";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.reason(), RunStop::Reason::kBreak);
      // 130 is the shell's usual status for a process ended by SIGINT: 128 + 2.
      EXPECT_EQ(stop.exit_status(), 130);
    }
    const std::size_t n = screen.lines.size();
    // Must be fatal, since the checks below index the last two lines.
    ASSERT_GE(n, 2u);
    EXPECT_EQ(screen.lines[n - 1], "*Break*");
    // The open prompt is ended before "*Break*".
    EXPECT_EQ(screen.lines[n - 2],
              at_end ? "桁数を入力してください。" : "プリンタ種別を入力してください。(0,1)? ");
  }
}

TEST_F(DialogueTest, ASigtermRecordedDuringAWaitWinsOverTheAnswer) {
  struct Case {
    std::vector<std::string> input;
    std::size_t at_wait;  // the wait during which the signal lands
  };
  const Case cases[] = {
      {{"n"}, 1},       // the key that would decline
      {{"y"}, 2},       // the end of input that would be a break
      {{"y", "1"}, 2},  // a typed answer
  };
  for (const Case& c : cases) {
    test::MemoryConsole screen;
    MemoryKeyboard keys;
    for (const std::string& entry : c.input) keys.input.push_back(entry);
    // The current wait is already in waits when this runs, so a size of 1 means the first wait.
    // The signal is thus recorded before the answer to that same wait is acted on.
    keys.on_wait = [&] {
      if (keys.waits.size() == c.at_wait) keys.RecordTermination();
    };
    KeyboardStepBoundary boundary(screen, keys);
    try {
      RunDialogue(screen, keys, boundary, settings_);
      ADD_FAILURE() << "the dialogue went on";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.reason(), RunStop::Reason::kTerminated) << c.input.back();
    }
  }
}

// The dialogue and the switches lead to the same printer bytes for the same settings.
struct SameAsSwitches {
  // Given after the "y" that opens the dialogue; tail is the command line that must lead to the
  // same settings.
  std::vector<std::string> answers;
  std::string tail;
};

void PrintTo(const SameAsSwitches& c, std::ostream* os) { *os << c.tail; }

class DialogueRunTest : public ::testing::TestWithParam<SameAsSwitches> {};

TEST_P(DialogueRunTest, PrintsWhatTheSwitchesPrint) {
  test::RunHarness dialogue;
  dialogue.keyboard.input.push_back("y");
  for (const std::string& answer : GetParam().answers)
    dialogue.keyboard.input.push_back(Sj(answer));
  // An empty command line is what starts the dialogue.
  ASSERT_EQ(dialogue.Execute(""), 0);
  test::RunHarness switches;
  ASSERT_EQ(switches.Execute(GetParam().tail), 0);
  // Two runs that printed nothing would also compare as equal, so this check comes first.
  EXPECT_FALSE(dialogue.device.bytes.empty());
  EXPECT_TRUE(test::SameBytes(switches.device.bytes, dialogue.device.bytes));
  EXPECT_EQ(dialogue.console.lines.back(), "印字を終了しました。");
}

// "X" is no switch and sets nothing, but it keeps the command line from being empty, so no
// dialogue starts. The answer "2" is no printer type, so its tail has no E switch. In the last row
// "３" matches H3 and "2.5" rounds to N2.
INSTANTIATE_TEST_SUITE_P(
    Runs, DialogueRunTest,
    ::testing::Values(SameAsSwitches{{"", "", "", "", "", ""}, "X"},  // empty data
                      SameAsSwitches{{"1", "", "", "", "", "123"}, "E1 D123"},
                      SameAsSwitches{{"2", "", "", "", "0", "9"}, "S0 D9"},
                      SameAsSwitches{{"", "2", "３", "2.5", "", "\"1,2\""}, "K2 H3 N2 D1,2"}));

// Declining is a normal end with status 0, and the printer is not even opened. The keyboard must
// still be given back exactly once.
TEST(DialogueDeclinedTest, NothingReachesThePrinter) {
  test::RunHarness run;
  run.keyboard.input.push_back("n");
  EXPECT_EQ(run.Execute(""), 0);
  EXPECT_FALSE(run.device.opened);
  EXPECT_TRUE(run.device.bytes.empty());
  EXPECT_EQ(std::count(run.timeline.begin(), run.timeline.end(), "open"), 0);
  EXPECT_EQ(run.keyboard.given_back, 1);
}

}  // namespace
}  // namespace keldo
