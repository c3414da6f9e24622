#include "platform/linux/files/converting_reader.h"

#include <gtest/gtest.h>

#include "platform/diagnostics.h"
#include "support/bytes.h"
#include "support/kept_warnings.h"
#include "support/memory_files.h"
#include "support/memory_platform.h"

namespace keldo {
namespace {

struct Read {
  std::string bytes;
  std::string warnings;
};

// Everything the reader hands over, taken byte by byte, with the warnings it gave.
Read ReadAll(const std::string& file, const std::string& encoding, std::size_t block_size) {
  test::MemoryConsole console;
  test::MemoryErrorOutput errors;
  TerminalWarnings warnings(errors);
  Diagnostics diagnostics(console, warnings);
  diagnostics.NameDataFile("data.txt");
  ConvertingReader reader(std::make_unique<test::MemoryReader>(file, block_size), encoding,
                          diagnostics);
  Read read;
  for (int byte = reader.Peek(); byte != ByteReader::kEnd; byte = reader.Peek()) {
    read.bytes.push_back(static_cast<char>(byte));
    reader.Skip();
  }
  read.warnings = errors.text;
  return read;
}

std::string Repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

TEST(ConvertingReaderTest, TheFileArrivesAsCp932WhateverItWasWrittenIn) {
  const std::string sjis_data = test::Sj("データ１\r\nｱ\r\n");
  struct Case {
    std::string file;
    std::string encoding;
    std::string read;
  };
  const Case cases[] = {
      {sjis_data, "", sjis_data},
      {sjis_data, "CP932", sjis_data},
      {sjis_data, "Shift_JIS", sjis_data},
      {"データ１\r\nｱ\r\n", "UTF-8", sjis_data},
      {"データ１\r\nｱ\r\n", "utf8", sjis_data},
      {"\xA5\xC7\xA1\xBC\xA5\xBF\xA3\xB1\r\n\x8E\xB1\r\n", "EUC-JP", sjis_data},
      // A byte-order mark makes the file UTF-8 whatever the setting, and is no part of it.
      {"\xEF\xBB\xBF"
       "データ１\r\nｱ\r\n",
       "", sjis_data},
      {"\xEF\xBB\xBF"
       "データ１\r\nｱ\r\n",
       "EUC-JP", sjis_data},
      {"\xEF\xBB\xBF", "", ""},
      {"\xEF\xBB", "", "\xEF\xBB"},  // a CP932 file that starts like a mark
      {"", "UTF-8", ""},
      // Bytes that are not valid text stay as they are, a cut-short character at the end too.
      {"A\xFF"
       "B\xE3\x81",
       "UTF-8",
       "A\xFF"
       "B\xE3\x81"},
      {"A\xFF\xA1"
       "B",
       "EUC-JP",
       "A\xFF\xA1"
       "B"},
      // Long runs of multibyte text: the converter takes the input in windows, which cut
      // characters at every offset.
      {Repeated("あ", 400) + "x" + Repeated("い", 400), "UTF-8",
       Repeated(test::Sj("あ"), 400) + "x" + Repeated(test::Sj("い"), 400)},
      {Repeated("\xA4\xA2", 400) + "x" + Repeated("\x8E\xB1", 400), "EUC-JP",
       Repeated(test::Sj("あ"), 400) + "x" + Repeated("\xB1", 400)},
  };
  for (const Case& c : cases) {
    for (std::size_t block : {1, 2, 3, 4096}) {
      const Read read = ReadAll(c.file, c.encoding, block);
      EXPECT_TRUE(test::SameBytes(c.read, read.bytes)) << c.encoding << " blocks of " << block;
      EXPECT_EQ(read.warnings, "") << c.encoding;
    }
  }
}

TEST(ConvertingReaderTest, PlainAsciiReadsTheSameUnderEverySetting) {
  std::string ascii;
  for (int byte = 0; byte < 0x80; ++byte) ascii.push_back(static_cast<char>(byte));
  for (const char* encoding : {"", "CP932", "UTF-8", "EUC-JP", "no-such-encoding"}) {
    EXPECT_TRUE(test::SameBytes(ascii, ReadAll(ascii, encoding, 7).bytes)) << encoding;
  }
}

TEST(ConvertingReaderTest, TextThatCp932CannotShowStaysAndIsWarnedAboutWithItsLine) {
  // U+1F600 and U+00E9 have no CP932 form; JIS X 0212 (SS3) neither.
  const Read utf8 = ReadAll(
      "A\r\nB\xF0\x9F\x98\x80"
      "C\r\n\xC3\xA9",
      "UTF-8", 2);
  EXPECT_TRUE(
      test::SameBytes("A\r\nB\xF0\x9F\x98\x80"
                      "C\r\n\xC3\xA9",
                      utf8.bytes));
  EXPECT_EQ(utf8.warnings,
            "keldo: warning: data.txt: line 2: text that CP932 cannot show, kept as it is:"
            " \\xF0 \\x9F \\x98 \\x80\n"
            "keldo: warning: data.txt: line 3: text that CP932 cannot show, kept as it is:"
            " \\xC3 \\xA9\n");
  // Many of them in one block, past the windows the converter is given, each in its place.
  const std::string emoji = "\xF0\x9F\x98\x80";
  const Read many = ReadAll("a\n" + Repeated(emoji + "b", 300), "UTF-8", 4096);
  EXPECT_TRUE(test::SameBytes("a\n" + Repeated(emoji + "b", 300), many.bytes));
  EXPECT_EQ(many.warnings,
            Repeated("keldo: warning: data.txt: line 2: text that CP932 cannot show, kept as it "
                     "is: \\xF0 \\x9F \\x98 \\x80\n",
                     20));
  const Read euc = ReadAll("\x8F\xB0\xA1", "EUC-JP", 1);
  EXPECT_TRUE(test::SameBytes("\x8F\xB0\xA1", euc.bytes));
  EXPECT_EQ(euc.warnings,
            "keldo: warning: data.txt: line 1: text that CP932 cannot show, kept as it is:"
            " \\x8F \\xB0 \\xA1\n");
}

// The conversion runs ahead of the reading; a warning waits until the reading reaches the text it
// names, so that it comes after every warning about the lines before (here a mark per line end),
// whatever the blocks.
TEST(ConvertingReaderTest, TheWarningGivesItsFileAndLineAsPartsOfTheirOwn) {
  for (const std::string name : {"data.txt", ""}) {
    test::MemoryConsole console;
    test::KeptWarnings kept;
    Diagnostics diagnostics(console, kept);
    diagnostics.NameDataFile(name);
    ConvertingReader reader(std::make_unique<test::MemoryReader>("A\r\n\xC3\xA9", 2), "UTF-8",
                            diagnostics);
    while (reader.Peek() != ByteReader::kEnd) reader.Skip();
    Warning expected;
    expected.place = {.file = name, .line = 2};
    expected.words = "text that CP932 cannot show, kept as it is: \\xC3 \\xA9";
    EXPECT_EQ(kept.kept, std::vector<Warning>{expected}) << name;
  }
}

TEST(ConvertingReaderTest, AWarningComesOutWhenTheReadingReachesItsText) {
  const std::string file =
      "a\n\xC3\xA9\xC3\xA9"
      "b\n\xF0\x9F\x98\x80\n";
  const std::string expected =
      "keldo: warning: line 1 read\n"
      "keldo: warning: data.txt: line 2: text that CP932 cannot show, kept as it is: \\xC3 \\xA9\n"
      "keldo: warning: data.txt: line 2: text that CP932 cannot show, kept as it is: \\xC3 \\xA9\n"
      "keldo: warning: line 2 read\n"
      "keldo: warning: data.txt: line 3: text that CP932 cannot show, kept as it is:"
      " \\xF0 \\x9F \\x98 \\x80\n"
      "keldo: warning: line 3 read\n";
  for (const std::size_t block_size : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
    test::MemoryConsole console;
    test::MemoryErrorOutput errors;
    TerminalWarnings warnings(errors);
    Diagnostics diagnostics(console, warnings);
    diagnostics.NameDataFile("data.txt");
    ConvertingReader reader(std::make_unique<test::MemoryReader>(file, block_size), "UTF-8",
                            diagnostics);
    std::string bytes;
    std::size_t line = 1;
    for (int byte = reader.Peek(); byte != ByteReader::kEnd; byte = reader.Peek()) {
      bytes.push_back(static_cast<char>(byte));
      reader.Skip();
      if (byte == '\n') diagnostics.Warn("line " + std::to_string(line++) + " read");
    }
    EXPECT_TRUE(test::SameBytes(file, bytes)) << block_size;
    EXPECT_EQ(errors.text, expected) << block_size;
  }
}

TEST(ConvertingReaderTest, LinesAreCountedThroughTheConvertedBlocks) {
  test::MemoryConsole console;
  test::MemoryErrorOutput errors;
  TerminalWarnings warnings(errors);
  Diagnostics diagnostics(console, warnings);
  ConvertingReader reader(std::make_unique<test::MemoryReader>("あ\nい\nう", 2), "UTF-8",
                          diagnostics);
  std::vector<std::size_t> lines;
  for (int byte = reader.Peek(); byte != ByteReader::kEnd; byte = reader.Peek()) {
    lines.push_back(reader.LineNumber());
    reader.Skip();
  }
  EXPECT_EQ(lines, (std::vector<std::size_t>{1, 1, 1, 2, 2, 2, 3, 3}));
}

}  // namespace
}  // namespace keldo
