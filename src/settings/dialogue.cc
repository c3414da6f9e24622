/*
 * Shows the usage page, asks by a single key whether to go on, then puts six questions in a fixed
 * order and writes the accepted answers into the caller's Settings. Output and typed input go
 * through one Dialogue, whose prompts are converted on the way to the console. Each setting is
 * stored as soon as its answer is accepted, so a run stopped halfway leaves the earlier answers in
 * place. An empty answer keeps the current value.
 */
#include "settings/dialogue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/run_error.h"
#include "platform/safe_text.h"
#include "platform/text_encoding.h"
#include "settings/answer_text.h"
#include "settings/dialogue_input.h"
#include "settings/integer_value.h"
#include "settings/usage_text.h"

namespace keldo {
namespace {

class Dialogue {
 public:
  Dialogue(Console& console, Keyboard& keyboard, StepBoundary& steps)
      : console_(console), input_(console, keyboard, steps) {}

  // Takes the literals of this file and of UsageLines, which are UTF-8. Text that does not come
  // from such a literal must not pass through here.
  void Text(std::string_view utf8) { console_.Write(Sjis(utf8)); }
  void Line(std::string_view utf8) { console_.WriteLine(Sjis(utf8)); }

  // A value line: the text, the number in its console form, the rest, a line end.
  void ValueLine(std::string_view before, int value, std::string_view after) {
    Text(before);
    console_.WriteInteger(value);
    Line(after);
  }

  // The prompt, "? " when it has a question mark, and a typed answer; refused answers are asked
  // again.
  std::string Ask(std::string_view prompt, bool question_mark) {
    for (;;) {
      Text(prompt);
      if (question_mark) console_.Write("? ");
      // The test asks whether there is an answer, not whether it has text: an empty string is
      // returned to the caller, and no value at all repeats the prompt.
      if (auto answer = AnswerText(input_.Line())) return *answer;
      console_.EndLine();
      Line("再入力してください");
    }
  }

  // A numeric answer; an empty one keeps the value.
  void AskNumber(std::string_view prompt, bool question_mark, std::int16_t& field) {
    const std::string answer = Ask(prompt, question_mark);
    // Without this return IntegerValue would read the empty text as 0 and overwrite the setting.
    if (answer.empty()) return;
    field = Concerning([&] { return "answer " + SafeText(answer); },
                       [&] { return IntegerValue(answer); });
  }

  // Waits for a yes or a no; other keys are ignored and the question stays as it is.
  bool WantsDialogue() {
    for (;;) {
      const KeyboardInput key = input_.Key();
      // Anything that is not text, such as the end of the input, counts as a no; ignoring it like
      // a wrong key could keep the loop waiting for ever. Interruptions do not arrive here,
      // because Key handles them itself.
      if (key.kind != KeyboardInput::Kind::kText || IsNoKey(key.text)) return false;
      if (IsYesKey(key.text)) return true;
    }
  }

 private:
  Console& console_;
  DialogueInput input_;
};

}  // namespace

void RunDialogue(Console& console, Keyboard& keyboard, StepBoundary& steps, Settings& settings) {
  Dialogue dialogue(console, keyboard, steps);
  console.ClearScreen();
  for (std::string_view line : UsageLines()) dialogue.Line(line);
  dialogue.Text("対話設定に行きますか？（Ｙ／Ｎ）");
  // Thrown before the first question, so settings is still as the caller passed it.
  if (!dialogue.WantsDialogue()) throw RunStop(RunStop::Reason::kDeclined);

  console.ClearScreen();
  dialogue.Line(
      "この画面で設定中にプログラムを終了したい場合は、"
      "ＳＴＯＰキーを押してから、リターンキーを押してください。");

  dialogue.ValueLine("現在設定されているプリンタは", settings.printerType,
                     "です。（０：ＰＣＰＲ　１：ＥＳＣ／Ｐ）");
  const std::string printer = dialogue.Ask("プリンタ種別を入力してください。(0,1)", true);
  // Compared as text, not read by IntegerValue: an empty answer or "2" matches neither branch and
  // keeps the type without a message.
  if (printer == "0") {
    dialogue.Line("ＰＣＰＲに設定されました。");
    settings.printerType = 0;
  } else if (printer == "1") {
    dialogue.Line("ＥＳＣ／Ｐに設定されました。");
    settings.printerType = 1;
  }

  dialogue.ValueLine("現在設定されている左マージンは", settings.marginColumns, "桁です。");
  dialogue.AskNumber("桁数を入力してください。", false, settings.marginColumns);

  dialogue.ValueLine("バーコードの印字縦幅は", settings.barHeightLines, "行です。(1-4)");
  dialogue.AskNumber("幅の行数を入力してください。", false, settings.barHeightLines);

  dialogue.ValueLine("バーコードの細線のドット数は", settings.narrowDots, "ドットです。(1-4)");
  dialogue.AskNumber("ドット数を入力してください。", true, settings.narrowDots);

  dialogue.ValueLine("バーコードの上の数字の設定は", settings.showDigits,
                     " (0:印字しない 1:印字する)");
  dialogue.AskNumber("バーコードの上に数字を印字しますか？ ", true, settings.showDigits);

  dialogue.Text("印字データは”");
  // Written as stored, since Text would convert the datum as if it were UTF-8.
  console.Write(settings.barcodeData);
  dialogue.Line("”です。");
  const std::string data = dialogue.Ask("データを入力してください。（数字のみ）", true);
  if (!data.empty()) settings.barcodeData = data;
}

}  // namespace keldo
