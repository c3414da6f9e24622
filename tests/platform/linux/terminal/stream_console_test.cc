/*
 * Compares the bytes a StreamConsole writes with the expected ones for its three output kinds:
 * terminal, dumb terminal and plain. Most tests go through Drive, which runs a script against a
 * pipe and returns what arrived; the test of large output uses a temporary file instead, because
 * nobody empties the pipe during a script. Other tests cover how the output kind is chosen, the
 * screen size and the conversion of text to the console encoding.
 */
#include "platform/linux/terminal/stream_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/bytes.h"

namespace keldo {
namespace {

// Everything a console wrote to a pipe.
std::string Drive(ConsoleOutput output, const std::string& encoding, void (*script)(Console&)) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  {
    StreamConsole console(fds[1], output, encoding);
    script(console);
    console.GiveBack();
  }
  ::close(fds[1]);
  std::string out;
  char buffer[4096];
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
  // Saves the cursor, resets the scroll region and restores the cursor, since the reset alone
  // would move it home. Plain output must drop the whole sequence. The literal is split because a
  // hex escape would otherwise swallow the digit after it.
  console.WriteControl(
      "\x1B"
      "7\x1B[r\x1B"
      "8");
  console.ClearScreen();
}

std::string Drive(bool terminal, const std::string& encoding, void (*script)(Console&)) {
  return Drive(terminal ? ConsoleOutput::kTerminal : ConsoleOutput::kPlain, encoding, script);
}

TEST(StreamConsoleTest, TextAcrossManyBufferFillsArrivesWholeAndInOrder) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string large(100 * 1024, 'L');  // more than the buffer holds
  std::string expected;
  {
    // GiveBack is not called here, so the destructor at the end of this scope has to write out
    // whatever is still buffered before the file is read back.
    StreamConsole console(::fileno(file), ConsoleOutput::kPlain, "CP932");
    for (int i = 0; i < 20000; ++i) {
      const std::string line = "line " + std::to_string(i);
      console.WriteLine(line);
      expected += line + "\n";
      if (i == 7777) {
        console.Write(large);
        console.EndLine();
        expected += large + "\n";
      }
    }
  }
  // The console wrote through the descriptor, which shares its file offset with the stream, so
  // reading has to start again from the beginning.
  std::rewind(file);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) out.append(buffer, n);
  std::fclose(file);
  EXPECT_TRUE(test::SameBytes(expected, out));
}

TEST(StreamConsoleTest, PlainLinesWithoutEscapeSequences) {
  EXPECT_EQ(Drive(false, "UTF-8", Script), "印字を終了しました。\nopen\nQ-3  6 \n");
}

TEST(StreamConsoleTest, TerminalSequences) {
  EXPECT_EQ(Drive(true, "UTF-8", Script),
            "\x1B[H\x1B[2J"
            "印字を終了しました。\nopen\x1B[1;1H\x1B[33m\x1B"
            "7Q\x1B"
            "8\x1B[39m-3  6 "
            "\x1B"
            "7\x1B[r\x1B"
            "8\x1B[H\x1B[2J\x1B[39m\x1B[?25h");
}

// TERM unset, empty or dumb: the bytes of plain output, written a line at a time.
TEST(StreamConsoleTest, ADumbTerminalGetsPlainLines) {
  EXPECT_EQ(Drive(ConsoleOutput::kDumbTerminal, "UTF-8", Script),
            Drive(ConsoleOutput::kPlain, "UTF-8", Script));
  struct Case {
    bool is_terminal;
    const char* term;
    ConsoleOutput output;
  };
  // Being a terminal is decided first: without one, "xterm" still gives plain output. TERM matters
  // only for a real terminal, where nullptr stands for unset.
  for (const Case& c :
       {Case{true, "xterm-256color", ConsoleOutput::kTerminal},
        Case{true, "dumb", ConsoleOutput::kDumbTerminal},
        Case{true, "", ConsoleOutput::kDumbTerminal},
        Case{true, nullptr, ConsoleOutput::kDumbTerminal},
        Case{false, "xterm", ConsoleOutput::kPlain}, Case{false, nullptr, ConsoleOutput::kPlain}}) {
    EXPECT_EQ(ConsoleOutputOf(c.is_terminal, c.term), c.output) << (c.term ? c.term : "unset");
  }
}

TEST(StreamConsoleTest, OnlyATerminalTellsItsSize) {
  // A pipe answers no TIOCGWINSZ, so even a console that takes it for a terminal has no size.
  for (const ConsoleOutput output :
       {ConsoleOutput::kPlain, ConsoleOutput::kDumbTerminal, ConsoleOutput::kTerminal}) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    StreamConsole console(fds[1], output, "UTF-8");
    EXPECT_EQ(console.Size(), ScreenSize{});
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

TEST(StreamConsoleTest, TextIsShownInTheConsoleEncoding) {
  EXPECT_EQ(Drive(false, "CP932", [](Console& c) { c.WriteLine(test::Sj("ﾝ中")); }),
            "\xDD\x92\x86\n");
  EXPECT_EQ(Drive(false, "EUC-JP", [](Console& c) { c.WriteLine(test::Sj("中")); }), "\xC3\xE6\n");
  // What does not convert never reaches the terminal as it is: a lead byte alone would be a C1
  // control in EUC-JP, and an NEC special character has no EUC-JP form.
  EXPECT_EQ(Drive(false, "EUC-JP", [](Console& c) { c.WriteLine("\x98 \x87\x40"); }),
            "\\x98 \\x87\\x40\n");
  // 0xFC and 0x84 are taken as one pair that has no character, so both are escaped and the
  // backslash stays. Pairing 0x84 with the backslash instead would make a valid Shift_JIS
  // character and swallow it.
  EXPECT_EQ(Drive(false, "UTF-8", [](Console& c) { c.WriteLine("A\x80\xFC\x84\\"); }),
            "A\\x80\\xFC\\x84\\\n");
}

// The same text twice, another one, then the first again: a result kept from an earlier conversion
// must neither go stale nor be left out.
TEST(StreamConsoleTest, ConvertsEveryTextEvenWhenTheSameOneRepeats) {
  EXPECT_EQ(Drive(false, "UTF-8",
                  [](Console& console) {
                    for (const char* text :
                         {"１行印字中です。", "１行印字中です。", "終了", "１行印字中です。"}) {
                      console.WriteLine(test::Sj(text));
                    }
                    console.Write("abc");
                  }),
            "１行印字中です。\n１行印字中です。\n終了\n１行印字中です。\nabc");  // nothing added
}

}  // namespace
}  // namespace keldo
