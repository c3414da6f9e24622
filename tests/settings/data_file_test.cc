/*
 * Feeds byte strings from memory to ReadItem and AtEndOfFile and compares the items that come out.
 * The same contents are read in blocks of several sizes, because an item, a line end or a two-byte
 * character may be cut by the end of a block. ReadAll asks AtEndOfFile before each ReadItem, as a
 * caller should; ErrorOfReading leaves that test out, so that ReadItem itself runs into the end.
 * The tables cover splitting, blanks, quotes and NUL bytes, and the tests near the end cover the
 * length limit and a stream that has no end.
 */
#include "settings/data_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/run_error.h"
#include "support/bytes.h"
#include "support/error_number.h"
#include "support/fixtures.h"
#include "support/memory_files.h"

namespace keldo {
namespace {

using Items = std::vector<std::string>;

// Every item of the file, read as the row loop reads: ReadItem while AtEndOfFile is false.
Items ReadAll(const std::string& contents, std::size_t block_size) {
  test::MemoryReader file(contents, block_size);
  Items items;
  std::string item = "left over";  // ReadItem replaces what the string held
  while (!AtEndOfFile(file)) {
    ReadItem(file, item);
    items.push_back(item);
  }
  return items;
}

// The loop has no exit of its own and ends by the error that ReadItem throws, whose number is
// returned. Contents with nothing wrong in them therefore still give an error, the one for reading
// past the end.
int ErrorOfReading(const std::string& contents) {
  test::MemoryReader file(contents, 4096);
  std::string item;
  return test::ErrorNumberOf([&] {
    for (;;) ReadItem(file, item);
  });
}

// contents is the raw file and items is what it must give at every block size; what only labels
// the row in test output.
struct Case {
  const char* what;
  std::string contents;
  Items items;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// In CP932 the second byte of this character is also the code of "@", so a reader has to know
// where a character starts before it strips one. Defined above kCases because the table uses it
// while it is being initialised.
const std::string kFullWidthBlank = "\x81\x40";

// Rows with a NUL pass the length as well, since a string built from a bare literal stops at the
// first NUL. Literals are broken after \x1A because a hex escape takes in every hex digit that
// follows: "\x1AB" would be one escape, not Ctrl-Z and a B.
const Case kCases[] = {
    {"CR LF ends an item", "A\r\nB\r\n", {"A", "B"}},
    {"a lone LF ends an item", "A\nB\n", {"A", "B"}},
    {"a CR after a lone LF belongs to its line end", "A\n\rB\n\r", {"A", "B"}},
    {"a lone CR ends an item", "A\rB", {"A", "B"}},
    {"the last line needs no line end", "A\r\nB", {"A", "B"}},
    {"a comma splits a plain item", "A1,B2\r\n", {"A1", "B2"}},
    {"a comma at the end leaves an empty item", "A,\r\nB", {"A", "", "B"}},
    {"quotes keep commas", "\"A1,B2\"\r\nC", {"A1,B2", "C"}},
    {"quotes keep line ends and blanks", "\" P\r\nQ \"\r\nC", {" P\r\nQ ", "C"}},
    {"after the quote blanks go and a comma is taken", "\"A\"   ,B\r\n", {"A", "B"}},
    {"after the quote an LF is taken", "\"A\"\nB", {"A", "B"}},
    {"after the quote another byte stays for the next item", "\"A\"B C\r\n", {"A", "B C"}},
    {"a file that ends inside quotes gives what was read", "\"AB", {"AB"}},
    {"blanks around a plain item go, inner ones stay", "  A B  \r\n", {"A B"}},
    {"leading tabs go", "\t\tAB\r\n", {"AB"}},
    {"tabs, blanks and full-width blanks lead in any order",
     "\t " + kFullWidthBlank + " \tAB\r\n",
     {"AB"}},
    {"trailing tabs stay", "AB\t\r\n", {"AB\t"}},
    {"full-width blanks go at either end",
     kFullWidthBlank + "AB" + kFullWidthBlank + " \r\n",
     {"AB"}},
    {"a full-width blank inside stays",
     "A" + kFullWidthBlank + "B\r\n",
     {"A" + kFullWidthBlank + "B"}},
    {"a trail byte 0x81 before @ is no full-width blank", "\x81\x81@\r\n", {"\x81\x81@"}},
    {"quoted items keep their blanks", "\" AB \"\r\n", {" AB "}},
    {"NUL bytes are dropped from items", std::string("A\0B\r\n\"C\0D\"\r\n", 12), {"AB", "CD"}},
    // A NUL is still a byte of the file: no blank, no end, no part of a line end, no quote.
    {"a NUL between CR and LF makes an empty item", std::string("A\r\0\nB\0", 6), {"A", "", "B"}},
    {"a NUL after the last line end is an empty item", std::string("A\r\n\0", 4), {"A", ""}},
    {"a NUL before a quote makes a plain item", std::string("\0\"1,2\"", 6), {"\"1", "2\""}},
    {"a NUL among trailing blanks ends nothing", std::string("AB \0 \r\n", 7), {"AB"}},
    {"Ctrl-Z ends the file",
     "A\r\n\x1A"
     "B\r\n",
     {"A"}},
    {"Ctrl-Z ends the file inside quotes",
     "\"AB\x1A"
     "CD\"\r\nE\r\n",
     {"AB"}},
    {"Ctrl-Z ends a plain item",
     "AB\x1A"
     "CD",
     {"AB"}},
    {"an empty line is an empty item", "A\r\n\r\nB\r\n", {"A", "", "B"}},
    {"a line of blanks is an empty item", "A\r\n   \r\nB\r\n", {"A", "", "B"}},
    {"blanks alone before the end are the end", "A\r\n   ", {"A"}},
    {"blanks alone before a Ctrl-Z are the end", "A\r\n  \x1A  B", {"A"}},
    {"case and code are kept", "d12ab\r\n\x82\x60\r\n", {"d12ab", "\x82\x60"}},
    {"an empty file holds no item", "", {}},
};

class ReadItemTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReadItemTest, ReadsTheItems) {
  // Blocks of one byte cross every line end and character; a large block is the usual case.
  for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
    EXPECT_EQ(ReadAll(GetParam().contents, block), GetParam().items) << "block " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(Items, ReadItemTest, ::testing::ValuesIn(kCases));

// ReadItem tells which items lost NUL bytes, wherever they stood: leading, inside quotes, among
// trailing blanks, or alone.
TEST(ReadItemTest, SaysWhenItDroppedNulBytes) {
  // The length counts the NULs: 5 + 4 + 5 + 5 + 5 + 3 + 1 = 28 bytes for the seven items. It has
  // to change with the text.
  const std::string contents("A\0B\r\nAB\r\n\"\0\"\r\n\0 X\r\nY \0\r\n\0\r\nZ", 28);
  // The first two items are the same string and differ in the flag alone. The second one also
  // shows that the flag does not carry over from the call before.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"AB", true}, {"AB", false}, {"", true}, {"X", true}, {"Y", true}, {"", true}, {"Z", false}};
  for (std::size_t block : {std::size_t{1}, std::size_t{4096}}) {
    test::MemoryReader file(contents, block);
    std::vector<std::pair<std::string, bool>> items;
    std::string item;
    while (!AtEndOfFile(file)) {
      // AtEndOfFile has already looked ahead at this point, yet a NUL that leads the item, as in
      // the one before " X", must still be reported here.
      const bool dropped = ReadItem(file, item);
      items.emplace_back(item, dropped);
    }
    EXPECT_EQ(items, expected) << "block " << block;
  }
}

// Long runs of item bytes are scanned many bytes at a time: each stop byte at every position of
// such a run ends it where it stands.
TEST(ReadItemTest, AStopByteEndsALongRunWhereverItStands) {
  // Made of another letter than the head, so that a scan which runs past the stop byte shows up as
  // y in the first item.
  const std::string tail(40, 'y');
  struct Stop {
    char byte;
    bool ends_item;  // else: a NUL, dropped from the item
  };
  // At 0 the stop byte is the first byte of the item, so a comma or line end there gives an empty
  // item and then the tail.
  for (std::size_t at = 0; at <= 40; ++at) {
    const std::string head(at, 'x');
    for (const Stop stop :
         {Stop{',', true}, Stop{'\r', true}, Stop{'\n', true}, Stop{'\0', false}}) {
      // With at = 3 a comma gives "xxx" and the 40 y as two items, while a NUL gives one item of
      // 43 bytes.
      const Items expected = stop.ends_item ? Items{head, tail} : Items{head + tail};
      // The text is at most 83 bytes long: blocks of 17 cut the run in several places, and 4096
      // holds it whole.
      for (std::size_t block : {std::size_t{17}, std::size_t{4096}}) {
        EXPECT_EQ(ReadAll(head + stop.byte + tail + "\r\n", block), expected)
            << "stop " << int{stop.byte} << " at " << at << ", block " << block;
      }
    }
    // A Ctrl-Z as the first byte leaves a file without items, not one with an empty item as the
    // other ends do.
    const Items before_ctrl_z = at == 0 ? Items{} : Items{head};
    EXPECT_EQ(ReadAll(head + "\x1A" + tail, 4096), before_ctrl_z) << "Ctrl-Z at " << at;
    // No comma is needed between the two: the byte after the closing quote already starts the next
    // item.
    EXPECT_EQ(ReadAll("\"" + head + "\"" + tail, 4096), (Items{head, tail})) << "quote at " << at;
  }
}

struct FixtureCase {
  const char* file;
  Items items;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

class DataFileFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(DataFileFixtureTest, ReadsTheItems) {
  // With blocks of 7 bytes the row of ten asterisks can never lie in a single block.
  EXPECT_EQ(ReadAll(test::Fixture(std::string("data_files/") + GetParam().file), 7),
            GetParam().items);
}

// The row of asterisks comes back like any other item; ReadItem gives it no meaning of its own.
INSTANTIATE_TEST_SUITE_P(
    Files, DataFileFixtureTest,
    ::testing::Values(FixtureCase{"crlf.txt", {"H4", "K2", "**********", "A1", "B2", "C3"}},
                      FixtureCase{"lf.txt", {"H4", "K2", "**********", "A1", "B2", "C3"}},
                      FixtureCase{"ctrl_z.txt", {"H4", "K2", "**********", "A1", "B2", "C3"}},
                      FixtureCase{
                          "quotes_commas.txt",
                          {"**********", "A1", "B2", "A1,B2", " X ", "Y", "P\r\nQ", "Z", "R S"}},
                      FixtureCase{"empty_lines.txt", {"H1", "", "**********", "1", "", "2"}},
                      FixtureCase{"blank_tail.txt", {"**********", "1", "2"}}));

// Blanks count as an item only when a line end follows them. Here the end of the file or a Ctrl-Z
// follows, so ReadItem finds nothing to return.
TEST(ReadItemEndTest, NothingLeftEndsTheRunWithError62) {
  for (const char* contents : {"", "   ",
                               "  \x1A"
                               "A"}) {
    EXPECT_EQ(ErrorOfReading(contents), error::kInputPastEnd) << '"' << contents << '"';
  }
}

// An item of exactly kStringLimit bytes is read; one byte more is an error, whether the item is
// plain or quoted.
TEST(ReadItemLimitTest, AnItemOverTheStringLimitEndsTheRunWithError14) {
  std::string item;
  const std::string at_limit(kStringLimit, 'A');
  test::MemoryReader exact(at_limit + "\r\nB", 1 << 16);
  ReadItem(exact, item);
  EXPECT_EQ(item.size(), kStringLimit);

  EXPECT_EQ(ErrorOfReading(at_limit + "A"), error::kOutOfStringSpace);
  EXPECT_EQ(ErrorOfReading("\"" + at_limit + "A\""), error::kOutOfStringSpace);

  // The whole file in one block: a run of item bytes read at once stops at the limit itself.
  for (const std::string& contents : {at_limit + "A", "\"" + at_limit + "A\""}) {
    test::MemoryReader whole(contents, contents.size());
    EXPECT_EQ(test::ErrorNumberOf([&] { ReadItem(whole, item); }), error::kOutOfStringSpace);
    // Both texts must stop at the same position, so the opening quote of the second one counts
    // towards the limit too.
    EXPECT_EQ(whole.Position(), kStringLimit);
  }
}

// A start, then one byte for ever, as /dev/zero hands it over.
class EndlessReader final : public ByteReader {
 public:
  EndlessReader(std::string start, char filler) : start_(std::move(start)), block_(4096, filler) {}

 protected:
  // Hands out start_ once and then block_ again and again, and never reports an end. An empty
  // start_ makes the first refill succeed with no bytes, which the reader has to get past by
  // asking again.
  bool Refill() override {
    // std::exchange returns the old value, so only the first call sees false and picks start_.
    const std::string& next = std::exchange(started_, true) ? block_ : start_;
    // The block is given as pointers into the members, which stay valid because neither string
    // changes after construction.
    SetBlock(next.data(), next.data() + next.size());
    return true;
  }

 private:
  std::string start_;
  std::string block_;
  bool started_ = false;
};

TEST(ReadItemLimitTest, EveryBytePassedOverCountsSoAnEndlessStreamEnds) {
  struct EndlessCase {
    const char* what;
    std::string start;
    char filler;
    bool end_test;  // AtEndOfFile meets it, not ReadItem
  };
  // Apart from the first row, the filler adds nothing to an item: after "A" and endless NULs the
  // item stays one byte long. A limit on the item's length alone would never stop these reads.
  const EndlessCase cases[] = {
      {"item bytes", "", 'A', false},
      {"NUL bytes", "A", '\0', false},
      {"blanks before an item", " ", ' ', false},
      {"blanks at the end-of-file test", " ", ' ', true},
      {"NULs inside quotes", "\"", '\0', false},
      {"blanks after a closing quote", "\"A\"", ' ', false},
  };
  for (const EndlessCase& c : cases) {
    EndlessReader file(c.start, c.filler);
    std::string item;
    try {
      if (c.end_test) {
        AtEndOfFile(file);
      } else {
        ReadItem(file, item);
      }
      // Reached only when the call returned. The failure is not fatal, so the remaining rows still
      // run.
      ADD_FAILURE() << c.what << ": read to an end";
    } catch (const RunError& failure) {
      EXPECT_EQ(failure.number(), error::kOutOfStringSpace) << c.what;
    }
  }
  // Blanks and NULs are counted within one step only: a line of many short items past the limit
  // reads, and so do its blanks.
  std::string line;
  // Each round adds 11 bytes, of which one is a blank and two are NULs, so the line is 11 * 2^21 =
  // 23,068,672 bytes long. A count kept across items would stop it early.
  for (int i = 0; i < (1 << 21); ++i) line += std::string(" 1234567\0\0", 10) + ",";
  test::MemoryReader file(line, 1 << 16);
  std::string item;
  std::size_t items = 0;
  while (!AtEndOfFile(file)) {
    ReadItem(file, item);
    // Fatal on purpose: one wrong item ends the test instead of reporting up to two million
    // failures.
    ASSERT_EQ(item, "1234567");
    ++items;
  }
  // The comma that ends the line is the last byte of the file, and no empty item follows it.
  EXPECT_EQ(items, std::size_t{(1 << 21)});
}

}  // namespace
}  // namespace keldo
