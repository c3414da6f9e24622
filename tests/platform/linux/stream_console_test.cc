/*
 * Runs a StreamConsole over a pipe and compares the bytes that come out, for plain and for
 * terminal output. Drive creates the console, runs a script on it, gives it back and then collects
 * what was written; Script is a sequence of calls shared by two tests, whose result differs by
 * output kind.
 */
#include "platform/linux/stream_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/bytes.h"

namespace keldo {
namespace {

// Everything a console wrote to a pipe.
std::string Drive(bool terminal, const std::string& encoding, void (*script)(Console&)) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  {
    StreamConsole console(fds[1], terminal ? ConsoleOutput::kTerminal : ConsoleOutput::kPlain,
                          encoding);
    script(console);
    console.GiveBack();
  }
  ::close(fds[1]);
  std::string out;
  char buffer[4096];
  // The loop ends at end of file, which comes only because the write end is closed already.
  // Nothing reads while the script runs, so its output must fit in the pipe's own buffer.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  ::close(fds[0]);
  return out;
}

void Script(Console& console) {
  console.ClearScreen();
  console.WriteLine(test::Sj("印字を終了しました。"));
  console.Write("open");
  console.MoveCursor(1, 1);
  console.SetColour(Console::kYellow);
  console.SaveCursor();
  console.Write("Q");
  console.RestoreCursor();
  console.SetColour(Console::kWhite);
  console.WriteInteger(-3);
  console.WriteInteger(6);
  console.ClearScreen();
}

TEST(StreamConsoleTest, PlainLinesWithoutEscapeSequences) {
  // WriteInteger puts a minus or a space before the digits and a space after them, so -3 and 6
  // give "-3  6 ". In plain output MoveCursor and ClearScreen end an open line instead of moving.
  EXPECT_EQ(Drive(false, "UTF-8", Script),
            "印字を終了しました。\nopen\nQ-3  6 \n");
}

TEST(StreamConsoleTest, TerminalSequences) {
  EXPECT_EQ(Drive(true, "UTF-8", Script),
            "\x1B[H\x1B[2J"
            "印字を終了しました。\nopen\x1B[1;1H\x1B[33m\x1B" "7Q\x1B" "8\x1B[39m-3  6 "
            "\x1B[H\x1B[2J\x1B[39m\x1B[?25h");
}

TEST(StreamConsoleTest, TextIsShownInTheConsoleEncoding) {
  EXPECT_EQ(Drive(false, "CP932", [](Console& c) { c.WriteLine(test::Sj("ﾝ中")); }),
            "\xDD\x92\x86\n");
  EXPECT_EQ(Drive(false, "EUC-JP", [](Console& c) { c.WriteLine(test::Sj("中")); }),
            "\xC3\xE6\n");
}

TEST(StreamConsoleTest, ConvertsEveryTextEvenWhenTheSameOneRepeats) {
  EXPECT_EQ(Drive(false, "UTF-8",
                  [](Console& console) {
                    for (const char* text : {"１行印字中です。", "１行印字中です。", "終了",
                                             "１行印字中です。"}) {
                      console.WriteLine(test::Sj(text));
                    }
                    console.Write("abc");
                  }),
            "１行印字中です。\n１行印字中です。\n終了\n１行印字中です。\nabc");  // nothing added
}

}  // namespace
}  // namespace keldo
