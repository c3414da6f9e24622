#pragma once

#include <cstddef>
#include <string>

#include "platform/files.h"
#include "platform/run_error.h"

namespace keldo {

// Reads a data file as comma-separated values (RFC 4180), field by field, as a stream: a field in
// double quotes holds commas and line ends, and a doubled quote stands for one; a line ends with
// CR LF, LF or a lone CR. Lenient where exports are: a quote inside a plain field is a byte of it,
// and bytes after a closing quote join the field. Empty lines hold no record. A Ctrl-Z outside
// quotes is the end of the file, as in a data file; NUL bytes are left out of the fields. Each
// reading step (one field, or the rest of a record) counts every byte it passes over toward the
// string limit, the empty lines before a record included: past it, error 14, so that an endless
// stream is never read for ever.
class CsvReader {
 public:
  explicit CsvReader(ByteReader& file) : file_(file) {}

  // True when no record is left: nothing but empty lines before the end of the file.
  bool AtEnd();

  struct Field {
    bool more = false;         // a comma ended it: the record goes on
    bool dropped_nul = false;  // NUL bytes were left out of it
  };
  // Reads the next field of the record into field (its storage is reused); at the start of a
  // record, after the empty lines before it. At the end of the file it is an empty last field.
  Field ReadField(std::string& field);
  // Passes over the rest of the record after a field that had more, as one reading step.
  void SkipRecord();

  // The line the current record began at, and the line of the next byte, from 1. A line end
  // inside quotes counts as one too.
  std::size_t RecordLine() const { return record_line_; }
  std::size_t Line() const { return line_; }

 private:
  // One field, within the reading step under way.
  Field Read(std::string& field);
  Field ReadRestOfPlain(std::string& field, Field result);
  void SkipEmptyLines();
  // Takes a byte that belongs to the field, or that it leaves out or passes over.
  void Take() {
    if (++counted_ > kStringLimit) ThrowFieldTooLong();
    file_.Skip();
  }
  // Takes a line end that starts with `first` (CR LF is one); counted when it is inside a step.
  void TakeLineEnd(int first, bool counted);
  [[noreturn]] static void ThrowFieldTooLong();

  ByteReader& file_;
  std::size_t counted_ = 0;  // the bytes of the reading step under way
  std::string skipped_;      // the fields that SkipRecord passes over
  bool in_record_ = false;
  std::size_t line_ = 1;
  std::size_t record_line_ = 1;
};

}  // namespace keldo
