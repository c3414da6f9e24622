#include "printer_commands/print_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/bytes.h"

namespace keldo {
namespace {

// The same steps on a PrintLine and on a string: every byte value, growth across many sizes of
// storage, room written by the caller, lines cut back and built again.
TEST(PrintLineTest, KeepsItsBytesAsAStringWouldAcrossGrowthAndReuse) {
  PrintLine line;
  std::string expected;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 2000; ++i) {
      const char byte = static_cast<char>(i * 7 + round);
      switch (i % 4) {
        case 0:
          line.push_back(byte);
          expected.push_back(byte);
          break;
        case 1:
          line.append(static_cast<std::size_t>(i % 97), byte);
          expected.append(i % 97, byte);
          break;
        case 2: {
          const std::string bytes(static_cast<std::size_t>(i % 300), byte);
          char* room = line.Extend(bytes.size());
          for (std::size_t j = 0; j < bytes.size(); ++j) room[j] = bytes[j];
          expected += bytes;
          break;
        }
        default: line.append(std::string_view("\0\r\n\x1A", 4)); expected.append("\0\r\n\x1A", 4);
      }
    }
    ASSERT_TRUE(test::SameBytes(expected, line)) << "round " << round;
    line.Truncate(expected.size() / 3);
    expected.resize(expected.size() / 3);
    ASSERT_TRUE(test::SameBytes(expected, line)) << "cut back, round " << round;
    if (round == 1) {
      line.clear();
      expected.clear();
    }
  }
}

TEST(PrintLineTest, ShortAppendsAtEveryLengthAndRoomLeaveExactlyTheirBytes) {
  // The short appends write inline into the storage past the end; every length up to past the
  // inline sizes, onto lines whose room left ranges from none to plenty, must read as a string.
  std::string source;
  for (int i = 0; i < 40; ++i) source.push_back(static_cast<char>('a' + i % 26));
  for (std::size_t before = 0; before < 300; before += 7) {
    for (std::size_t count = 0; count <= 40; ++count) {
      PrintLine line(before, '.');
      std::string expected(before, '.');
      line.append(std::string_view(source).substr(0, count));
      expected.append(source, 0, count);
      line.append(count, '-');
      expected.append(count, '-');
      line.append("|");
      expected.append("|");
      ASSERT_EQ(line, expected) << before << " bytes before, " << count << " appended";
    }
  }
}

TEST(PrintLineTest, CopiesAreIndependentAndAMoveLeavesAnEmptyLine) {
  PrintLine line("bars");
  PrintLine copy = line;
  copy.append("!");
  EXPECT_EQ(line, "bars");
  EXPECT_EQ(copy, "bars!");
  copy = line;
  EXPECT_EQ(copy, "bars");
  PrintLine moved = std::move(line);
  EXPECT_EQ(moved, "bars");
  // Its state after a move is part of the contract.
  EXPECT_TRUE(line.empty());  // NOLINT(bugprone-use-after-move)
  line.append("again");
  EXPECT_EQ(line, "again");
}

}  // namespace
}  // namespace keldo
