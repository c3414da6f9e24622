/*
 * Runs CSV bytes from memory through CsvReader and compares the fields, record starts and errors
 * that come out. The reader is a pull parser: AtEnd says whether a record is left, ReadField
 * replaces the caller's string and tells whether the record goes on, and SkipRecord drops what
 * remains of it. The table of cases is read at several block sizes, because the result must not
 * depend on where a block ends. The limit tests then show that overlong fields and endless filler
 * stop with an error.
 */
#include "settings/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/run_error.h"
#include "support/error_number.h"
#include "support/memory_files.h"

namespace keldo {
namespace {

using Record = std::vector<std::string>;
using Records = std::vector<Record>;

// Every record of the file, read field by field while records are left.
Records ReadAll(const std::string& contents, std::size_t block_size) {
  test::MemoryReader file(contents, block_size);
  CsvReader reader(file);
  Records records;
  std::string field = "left over";  // ReadField replaces what the string held
  // AtEnd has to see past empty lines, not just test for the last byte: after "b\r\n\r\n" a false
  // answer would add a record that the table doesn't expect.
  while (!reader.AtEnd()) {
    Record record;
    // The field is stored even when more is false, because that marks the last field of the
    // record, not a missing one: "a,b" gives a with true, then b with false.
    for (bool more = true; more;) {
      more = reader.ReadField(field).more;
      record.push_back(field);
    }
    records.push_back(record);
  }
  return records;
}

struct Case {
  const char* what;
  // A std::string, not a char pointer, so that contents can hold NUL bytes; such a case passes its
  // length explicitly.
  std::string contents;
  Records records;
};

// GoogleTest calls this to show the parameter, so a failure names the case in words and not by its
// control bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Literals are split after \x1A because a hex escape takes in each hex digit that follows, and the
// letter b is one.
const Case kCases[] = {
    {"CR LF ends a record", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
    {"LF ends a record", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
    {"a lone CR ends a record", "a\rb", {{"a"}, {"b"}}},
    {"the last record needs no line end", "a,b\r\nc", {{"a", "b"}, {"c"}}},
    {"empty fields stay", ",a,,\r\n", {{"", "a", "", ""}}},
    {"blanks belong to the field", " a , b \r\n", {{" a ", " b "}}},
    {"quotes hold commas", "\"a,b\",c\r\n", {{"a,b", "c"}}},
    {"a doubled quote is one quote", "\"say \"\"hi\"\"\",x\r\n", {{"say \"hi\"", "x"}}},
    {"quotes hold CR LF", "\"a\r\nb\",c\r\nd\r\n", {{"a\r\nb", "c"}, {"d"}}},
    {"quotes hold LF and a lone CR", "\"a\nb\rc\"\n", {{"a\nb\rc"}}},
    {"an empty quoted field", "\"\",a\r\n", {{"", "a"}}},
    {"a quoted field that ends the file", "a,\"b\"", {{"a", "b"}}},
    {"the file ends inside quotes: what was read", "a,\"b\r\nc", {{"a", "b\r\nc"}}},
    {"a quote inside a plain field is a byte of it", "a\"b,c\r\n", {{"a\"b", "c"}}},
    {"bytes after a closing quote join the field", "\"a\"b,c\r\n", {{"ab", "c"}}},
    {"empty lines hold no record", "\r\n\r\na\r\n\n\r\nb\r\n\r\n", {{"a"}, {"b"}}},
    {"a line of blanks is a record", "a\r\n  \r\n", {{"a"}, {"  "}}},
    {"NUL bytes are left out", std::string("a\0b,\"c\0\"\r\n", 10), {{"ab", "c"}}},
    {"Ctrl-Z ends the file",
     "a\r\n\x1A"
     "b\r\n",
     {{"a"}}},
    {"Ctrl-Z ends a plain field",
     "a\x1A"
     "b",
     {{"a"}}},
    {"Ctrl-Z inside quotes is a byte",
     "\"a\x1A"
     "b\"\r\n",
     {{"a\x1A"
       "b"}}},
    {"Shift-JIS bytes pass as they are", "\x82\xA0,\x95\x5C\r\n", {{"\x82\xA0", "\x95\x5C"}}},
    {"an empty file holds no record", "", {}},
};

class CsvReaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(CsvReaderTest, ReadsTheRecords) {
  // Blocks of one byte cross every line end and quote; a large block is the usual case.
  for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
    EXPECT_EQ(ReadAll(GetParam().contents, block), GetParam().records) << "block " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(Records, CsvReaderTest, ::testing::ValuesIn(kCases));

// Each record names the line it began at, a line end inside quotes counted; so does a lone CR.
TEST(CsvReaderLineTest, EachRecordKnowsItsFirstLine) {
  const std::string contents = "a\r\n\"b\r\nc\nd\"\r\n\r\ne\rf\n";
  for (std::size_t block : {std::size_t{1}, std::size_t{4096}}) {
    test::MemoryReader file(contents, block);
    CsvReader reader(file);
    std::vector<std::size_t> lines;
    std::string field;
    while (!reader.AtEnd()) {
      reader.ReadField(field);
      lines.push_back(reader.RecordLine());
    }
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 6, 7})) << "block " << block;
  }
}

TEST(CsvReaderTest, SkipRecordPassesOverTheRestOfIt) {
  test::MemoryReader file("a,\"b\r\n,\",c\r\nd,e\r\n", 3);
  CsvReader reader(file);
  std::string field;
  EXPECT_TRUE(reader.ReadField(field).more);
  EXPECT_EQ(field, "a");
  reader.SkipRecord();
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_TRUE(reader.ReadField(field).more);
  EXPECT_EQ(field, "d");
  EXPECT_EQ(reader.RecordLine(), 3u);
}

TEST(CsvReaderTest, SaysWhichFieldsLostNulBytes) {
  // The length is given because a plain literal would stop at the first NUL. The third field has
  // nothing but a NUL between its quotes, and is still reported.
  test::MemoryReader file(std::string("a\0,b,\"\0\"\r\n", 10), 4096);
  CsvReader reader(file);
  std::string field;
  EXPECT_TRUE(reader.ReadField(field).dropped_nul);
  EXPECT_FALSE(reader.ReadField(field).dropped_nul);
  EXPECT_TRUE(reader.ReadField(field).dropped_nul);
}

// Gives the error number that reading the whole contents ends with, 0 when it runs through. With
// skip, only the first field of each record is read and SkipRecord takes the rest.
int ErrorOfReading(const std::string& contents, bool skip = false) {
  test::MemoryReader file(contents, 1 << 16);
  CsvReader reader(file);
  std::string field;
  return test::ErrorNumberOf([&] {
    while (!reader.AtEnd()) {
      if (skip) {
        reader.ReadField(field);
        reader.SkipRecord();
      } else {
        while (reader.ReadField(field).more) {
        }
      }
    }
  });
}

TEST(CsvReaderLimitTest, AFieldOverTheStringLimitEndsTheRunWithError14) {
  const std::string at_limit(kStringLimit, 'A');
  // The comma ends the field at exactly kStringLimit bytes, which is still accepted; one more A,
  // plain or quoted, is refused.
  test::MemoryReader exact(at_limit + ",B", 1 << 16);
  CsvReader reader(exact);
  std::string field;
  reader.ReadField(field);
  EXPECT_EQ(field.size(), kStringLimit);

  EXPECT_EQ(ErrorOfReading(at_limit + "A"), error::kOutOfStringSpace);
  EXPECT_EQ(ErrorOfReading("\"" + at_limit + "A\""), error::kOutOfStringSpace);
}

// Endless empty lines, NUL bytes or commas (the rest of a record passed over) still end.
TEST(CsvReaderLimitTest, EveryBytePassedOverCountsSoAnEndlessStreamEnds) {
  const std::size_t past = kStringLimit + 2;
  EXPECT_EQ(ErrorOfReading(std::string(past, '\n')), error::kOutOfStringSpace);
  EXPECT_EQ(ErrorOfReading(std::string(past, '\0')), error::kOutOfStringSpace);
  // Skipping matters here: read one by one, these commas would only part empty fields, none of
  // them near the limit.
  EXPECT_EQ(ErrorOfReading("a" + std::string(past, ','), /*skip=*/true), error::kOutOfStringSpace);
  // Short fields, however many, each read on their own.
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "ab,";
  EXPECT_EQ(ErrorOfReading(many), 0);
}

}  // namespace
}  // namespace keldo
