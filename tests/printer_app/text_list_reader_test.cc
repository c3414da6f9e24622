/*
 * Checks that TextListReader, wrapped around another reader, presents a plain list of lines as a
 * keldo data file: the separator first, then one datum for each line that is not empty. The tests
 * look at the result as raw bytes or through ReadItem, with the source cut into blocks of a chosen
 * size.
 */
#include "printer_app/text_list_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "settings/data_file.h"
#include "settings/file_header.h"
#include "support/memory_files.h"

namespace keldo {
namespace {

std::string AllBytes(ByteReader& reader) {
  std::string bytes;
  // An empty block is the end of the input, so the loop needs no other check.
  for (std::string_view block; !(block = reader.ReadRestOfBlock()).empty();) bytes += block;
  return bytes;
}

std::unique_ptr<TextListReader> ListOf(const std::string& text, std::size_t block) {
  return std::make_unique<TextListReader>(std::make_unique<test::MemoryReader>(text, block));
}

// The data items keldo reads after the separator.
std::vector<std::string> ItemsOf(ByteReader& reader) {
  std::vector<std::string> items;
  std::string item;
  ReadItem(reader, item);
  EXPECT_EQ(item, "**********");
  while (!AtEndOfFile(reader)) {
    ReadItem(reader, item);
    items.push_back(item);
  }
  return items;
}

TEST(TextListReaderTest, EachLineIsOneDatumWhateverTheBlocks) {
  const std::string text = "123\nA,B\r\n\n  C D \n\tTAB\nLAST";
  const std::vector<std::string> lines = {"123", "A,B", "  C D ", "\tTAB", "LAST"};
  // Blocks of one byte part the CR from its LF; 65536 holds the whole list at once.
  for (std::size_t block : {1u, 2u, 3u, 7u, 65536u}) {
    auto reader = ListOf(text, block);
    EXPECT_EQ(ItemsOf(*reader), lines) << "blocks of " << block;
  }
}

TEST(TextListReaderTest, TheSeparatorSharesTheFirstLineSoLineNumbersAreTheLists) {
  auto reader = ListOf("123\nABC\n", 4);
  EXPECT_EQ(AllBytes(*reader), "**********,\"123\"\n\"ABC\"\n");
}

TEST(TextListReaderTest, AnEmptyListIsAFileOfNoData) {
  // Both lines are empty and give no datum, yet the separator still comes out, followed by a line
  // feed instead of a comma.
  auto reader = ListOf("\n\r\n", 2);
  EXPECT_EQ(AllBytes(*reader), "**********\n");
}

TEST(TextListReaderTest, ALineWithAQuoteIsReadByTheDataFilesRules) {
  auto reader = ListOf("SAY \"HI\"\n", 64);
  EXPECT_EQ(AllBytes(*reader), "**********,SAY \"HI\"\n");
}

TEST(TextListReaderTest, TheByteOrderMarkStaysInFront) {
  auto reader = ListOf(
      "\xEF\xBB\xBF"
      "123\n",
      64);
  EXPECT_EQ(AllBytes(*reader), "\xEF\xBB\xBF**********,\"123\"\n");
}

}  // namespace
}  // namespace keldo
