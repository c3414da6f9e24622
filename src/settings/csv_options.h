#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace keldo {

// A column of a CSV file: by its number from 1, or by the name in the header row.
struct CsvColumn {
  std::size_t number = 0;  // 0: by name, or none
  std::string name;        // CP932
  bool Given() const { return number != 0 || !name.empty(); }
};

// How a data file is read as CSV: off unless a column is given.
struct CsvOptions {
  CsvColumn column;     // KELDO_CSV_COLUMN: the column of the data
  bool header = false;  // KELDO_CSV_HEADER=1: the first record is a header row, skipped
  CsvColumn count;      // KELDO_CSV_COUNT=NAME: the column that says how many labels
  int copies = 1;       // KELDO_CSV_COUNT=M: each item this many times
  bool On() const { return column.Given(); }
  // A name needs the header row, and reads it.
  bool ReadsHeader() const { return header || !column.name.empty() || !count.name.empty(); }
};

inline constexpr int kMostCopies = 9999;

// The settings as the environment holds them (CP932), empty when unset. A value of digits is
// always a number: a column number for KELDO_CSV_COLUMN (from 1), a count for KELDO_CSV_COUNT (0
// to 9999); any other value is a name of the header row. KELDO_CSV_HEADER is 0 or 1. Any other
// value ends the run with error 68, naming the setting.
CsvOptions ReadCsvOptions(std::string_view column, std::string_view header, std::string_view count);

// A count as a field gives it: digits, with blanks around them, from 0 to 9999; empty (or blanks)
// is 1. -1 when it is none of these.
int CountOfField(std::string_view field);

}  // namespace keldo
