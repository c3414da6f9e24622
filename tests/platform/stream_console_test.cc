#include "platform/stream_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/bytes.h"

namespace keldo {
namespace {

// The console on a temporary file: plain lines, converted from CP932 to the console encoding.
TEST(StreamConsoleTest, ConvertsEveryTextEvenWhenTheSameOneRepeats) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    StreamConsole console(fileno(file), /*terminal=*/false, "UTF-8");
    for (const char* text : {"１行印字中です。", "１行印字中です。", "終了", "１行印字中です。"}) {
      console.WriteLine(test::Sj(text));
    }
    console.Write("abc");
    console.Flush();
  }
  std::rewind(file);
  std::string written;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) written.push_back(static_cast<char>(c));
  std::fclose(file);
  EXPECT_EQ(written, "１行印字中です。\n１行印字中です。\n終了\n１行印字中です。\nabc");
}

}  // namespace
}  // namespace keldo
