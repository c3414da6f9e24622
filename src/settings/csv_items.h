#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"
#include "platform/files.h"
#include "settings/csv_options.h"
#include "settings/csv_reader.h"

namespace keldo {

// The data items of a CSV data file: the chosen column of each record, as many times as the
// count says. A record without the column, or whose count is no whole number from 0 to 9999, is
// a warning naming its line (the first gives no item, the second its item once). Records are
// read one at a time: memory does not grow with the file.
class CsvItems {
 public:
  // Reads the header row when the options need one: a name that is not in it ends the run with
  // error 68, a file that ends before it with error 62. shown_name: the file, shown safely.
  CsvItems(ByteReader& file, const CsvOptions& options, std::string shown_name,
           Diagnostics& diagnostics);

  // True when no record and no copy is left. A record left may still give no item.
  bool AtEnd() { return copies_left_ == 0 && reader_.AtEnd(); }
  struct Item {
    bool found = false;        // false: the records left gave none
    bool copy = false;         // a second or later copy of the record's item
    bool dropped_nul = false;  // NUL bytes were left out of it
  };
  // The next item into datum (its storage reused), from the next record at most: a record that
  // gives none is not found, and the caller reads on while records are left, checking for a stop
  // between them.
  Item Next(std::string& datum);
  // The line of the record being read, or that the last item came from.
  std::size_t Line() const { return reader_.RecordLine(); }

 private:
  void ReadHeader(const CsvOptions& options);
  // Reads a record: false when it gives no item.
  bool ReadRecord(std::string& datum, Item& item);
  std::string ColumnName(const CsvColumn& column) const;

  CsvReader reader_;
  ByteReader& file_;
  CsvOptions options_;
  std::string shown_name_;
  Diagnostics& diagnostics_;
  std::size_t last_wanted_ = 0;  // the highest column number read from a record
  std::string field_;
  std::string count_field_;
  int copies_left_ = 0;
};

}  // namespace keldo
