/*
 * Checks how the column, header and count settings become CSV options, and how a count held in a
 * record's field is judged. ReadCsvOptions tells a number from a name by its digits and turns down
 * a bad value with a RunError that carries a number and a detail text. CountOfField answers -1 for
 * a bad field instead, so its caller has to test for that.
 */
#include "settings/csv_options.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/run_error.h"
#include "support/error_number.h"

namespace keldo {
namespace {

TEST(CsvOptionsTest, DigitsAreANumberAndAnythingElseAName) {
  const CsvOptions by_number = ReadCsvOptions("2", "1", "3");
  EXPECT_TRUE(by_number.On());
  EXPECT_EQ(by_number.column.number, 2u);
  EXPECT_TRUE(by_number.header);
  EXPECT_EQ(by_number.copies, 3);
  // Digits in the count setting fix the number of copies, so no count column is given; a name such
  // as Qty gives a column and leaves copies at 1.
  EXPECT_FALSE(by_number.count.Given());

  const CsvOptions by_name = ReadCsvOptions("Item code", "", "Qty");
  EXPECT_EQ(by_name.column.number, 0u);
  EXPECT_EQ(by_name.column.name, "Item code");
  EXPECT_EQ(by_name.count.name, "Qty");
  EXPECT_EQ(by_name.copies, 1);
  // The header setting is empty here, yet the header is read, since a name can be found only
  // there.
  EXPECT_TRUE(by_name.ReadsHeader());

  // A header made of digits cannot be named: digits are a column number.
  EXPECT_EQ(ReadCsvOptions("2023", "", "").column.number, 2023u);
  EXPECT_EQ(ReadCsvOptions("-1", "", "").column.name, "-1");
  EXPECT_FALSE(ReadCsvOptions("", "", "").On());
  EXPECT_FALSE(ReadCsvOptions("1", "0", "").ReadsHeader());
  EXPECT_EQ(ReadCsvOptions("1", "", "0").copies, 0);
  EXPECT_EQ(ReadCsvOptions("1", "", "9999").copies, 9999);
}

TEST(CsvOptionsTest, ValuesThatNameNothingEndTheRunWithError68) {
  struct Bad {
    const char* column;
    const char* header;
    const char* count;
    const char* detail;
  };
  for (const Bad bad : {
           Bad{"0", "", "", "KELDO_CSV_COLUMN=0: columns are numbered from 1"},
           Bad{"99999999999", "", "", "KELDO_CSV_COLUMN=99999999999: columns are numbered from 1"},
           Bad{"1", "yes", "",
               "KELDO_CSV_HEADER=yes: names no header choice (1: the first "
               "record is one)"},
           Bad{"1", "", "10000", "KELDO_CSV_COUNT=10000: a count is from 0 to 9999"},
       }) {
    try {
      ReadCsvOptions(bad.column, bad.header, bad.count);
      ADD_FAILURE() << bad.detail;
    } catch (const RunError& failure) {
      EXPECT_EQ(failure.number(), error::kDeviceUnavailable);
      EXPECT_EQ(failure.detail(), bad.detail);
    }
  }
}

TEST(CsvOptionsTest, ACountFieldIsAWholeNumberFrom0To9999) {
  struct Count {
    const char* field;
    int count;
  };
  // Blanks around the digits are dropped and a field of blanks alone counts as 1, but a blank
  // between digits refuses the field.
  for (const Count c :
       {Count{"", 1}, Count{"   ", 1}, Count{"5", 5}, Count{" 12 ", 12}, Count{"0", 0},
        Count{"0007", 7}, Count{"9999", 9999}, Count{"10000", -1}, Count{"2.5", -1},
        Count{"-1", -1}, Count{"x", -1}, Count{"1 2", -1}, Count{"99999999999999999999", -1}}) {
    EXPECT_EQ(CountOfField(c.field), c.count) << '"' << c.field << '"';
  }
}

}  // namespace
}  // namespace keldo
