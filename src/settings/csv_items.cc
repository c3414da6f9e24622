/*
 * Turns CSV records into data items, each repeated by a fixed or per-record count. The constructor
 * resolves column names to numbers, so records are matched by number alone. Next hands out a
 * pending copy or lets ReadRecord take one more record and set copies_left_, which carries the
 * remaining copies between calls.
 */
#include "settings/csv_items.h"

#include <algorithm>
#include <utility>

#include "platform/run_error.h"
#include "platform/safe_text.h"

namespace keldo {

CsvItems::CsvItems(ByteReader& file, const CsvOptions& options, std::string shown_name,
                   Diagnostics& diagnostics)
    : reader_(file),
      file_(file),
      options_(options),
      shown_name_(std::move(shown_name)),
      diagnostics_(diagnostics) {
  if (options_.ReadsHeader()) ReadHeader(options);
  // Must follow ReadHeader: until then a column given by name still has number 0.
  last_wanted_ = std::max(options_.column.number, options_.count.number);
}

void CsvItems::ReadHeader(const CsvOptions& options) {
  if (reader_.AtEnd()) {
    throw RunError(error::kInputPastEnd, Step::kCsvHeaderEnd,
                   "the file ends where its header row should be");
  }
  // AtEnd has already passed the empty lines. The reader limits each field separately; measuring
  // from here limits the whole row, however many short fields it has.
  const std::uint64_t start = file_.Position();
  std::string names;  // for the detail line of a name not found
  std::size_t number = 0;
  for (bool more = true; more;) {
    more = reader_.ReadField(field_).more;
    ++number;
    if (file_.Position() - start > kStringLimit) {
      throw RunError(error::kOutOfStringSpace, Step::kCsvHeaderLength,
                     "line " + std::to_string(reader_.RecordLine()) + ": more than " +
                         StringLimitText() + " read for the header row");
    }
    // The first column of the name counts.
    if (!options.column.name.empty() && options_.column.number == 0 &&
        field_ == options.column.name) {
      options_.column.number = number;
    }
    if (!options.count.name.empty() && options_.count.number == 0 && field_ == options.count.name) {
      options_.count.number = number;
    }
    if (names.size() < 200) names.append(names.empty() ? "" : ", ").append(field_);
  }
  const auto missing = [&](std::string_view setting, std::string_view name) {
    return RunError(error::kDeviceUnavailable, Step::kCsvNoSuchColumn,
                    std::string(setting) + "=" + SafeText(name) +
                        ": no column of that name in the header row (line " +
                        std::to_string(reader_.RecordLine()) + ": " + SafeText(names) + ")");
  };
  if (options_.column.number == 0) throw missing("KELDO_CSV_COLUMN", options.column.name);
  if (!options.count.name.empty() && options_.count.number == 0) {
    throw missing("KELDO_CSV_COUNT", options.count.name);
  }
}

std::string CsvItems::ColumnName(const CsvColumn& column) const {
  std::string text = "column " + std::to_string(column.number);
  if (!column.name.empty()) text += " (" + SafeText(column.name) + ")";
  return text;
}

bool CsvItems::ReadRecord(std::string& datum, Item& item) {
  bool found = false;
  bool has_count = false;
  std::size_t number = 0;
  bool more = true;
  // With data in column 3 and the count in column 1, field 1 is swapped into count_field_ so that
  // field 2 cannot overwrite it, and field 3 goes to datum.
  while (more && number < last_wanted_) {
    ++number;
    std::string& into = number == options_.column.number ? datum : field_;
    const CsvReader::Field field = reader_.ReadField(into);
    more = field.more;
    if (number == options_.column.number) {
      found = true;
      item.dropped_nul = field.dropped_nul;
    } else if (number == options_.count.number) {
      count_field_.swap(field_);
      has_count = true;
    }
  }
  // The last field read ended at a comma; without this the next read would start inside the same
  // record.
  if (more) reader_.SkipRecord();
  const auto warn = [&](std::string words) {
    Warning warning;
    warning.place.file = shown_name_;
    warning.place.line = Line();
    warning.words = std::move(words);
    diagnostics_.WarnAboutData(warning);
  };
  // The column is missed only when the record ended first, so number is its full field count.
  if (!found) {
    warn("the record has no " + ColumnName(options_.column) + " (it has " + std::to_string(number) +
         "): no barcode");
    return false;
  }
  // Stands without a warning when the record is too short to reach the count column.
  copies_left_ = options_.copies;
  if (has_count) {
    copies_left_ = CountOfField(count_field_);
    if (copies_left_ < 0) {
      warn("the count \"" + SafeText(count_field_) + "\" (" + ColumnName(options_.count) +
           ") is no whole number from 0 to 9999: the item prints once");
      copies_left_ = 1;
    }
  }
  return copies_left_ > 0;
}

// A count of 3 gives the item from ReadRecord, then two calls with copy set; the fourth call reads
// on.
CsvItems::Item CsvItems::Next(std::string& datum) {
  Item item;
  if (copies_left_ > 0) {
    item.found = item.copy = true;
    --copies_left_;
    return item;  // datum still holds the record's item: the caller leaves it as it is
  }
  // AtEnd goes first: at the end of the file ReadField still gives an empty field, which would
  // pass for a record.
  if (!reader_.AtEnd() && ReadRecord(datum, item)) {
    item.found = true;
    --copies_left_;
  }
  return item;
}

}  // namespace keldo
