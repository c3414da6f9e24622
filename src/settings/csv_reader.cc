#include "settings/csv_reader.h"

#include "settings/stop_bytes.h"

namespace keldo {
namespace {

constexpr int kCtrlZ = 0x1A;

// NUL and Ctrl-Z stop both runs too. Inside quotes the line ends stop a run only to be counted.
constexpr StopBytes kPlainStops = MakeStopBytes(",\r\n");
constexpr StopBytes kQuotedStops = MakeStopBytes("\"\r\n");

}  // namespace

void CsvReader::ThrowFieldTooLong() {
  throw RunError(
      error::kOutOfStringSpace, Step::kCsvFieldLength,
      "more than " + StringLimitText() + " read for one field (empty lines and NUL bytes counted)");
}

void CsvReader::TakeLineEnd(int first, bool counted) {
  if (counted) {
    Take();
  } else {
    file_.Skip();
  }
  if (first == '\r' && file_.Peek() == '\n') {
    if (counted) {
      Take();
    } else {
      file_.Skip();
    }
  }
  ++line_;
}

void CsvReader::SkipEmptyLines() {
  for (int byte = file_.Peek(); byte == '\r' || byte == '\n'; byte = file_.Peek()) {
    TakeLineEnd(byte, /*counted=*/true);
  }
}

bool CsvReader::AtEnd() {
  if (in_record_) return false;
  counted_ = 0;
  SkipEmptyLines();
  const int next = file_.Peek();
  return next == ByteReader::kEnd || next == kCtrlZ;
}

CsvReader::Field CsvReader::ReadField(std::string& field) {
  counted_ = 0;
  return Read(field);
}

void CsvReader::SkipRecord() {
  counted_ = 0;
  // The commas count too, so that a record of endless commas ends.
  while (in_record_ && Read(skipped_).more) {
    if (++counted_ > kStringLimit) ThrowFieldTooLong();
  }
}

CsvReader::Field CsvReader::Read(std::string& field) {
  field.clear();
  if (!in_record_) {
    SkipEmptyLines();
    record_line_ = line_;
    in_record_ = true;
  }
  Field result;
  if (file_.Peek() != '"') return ReadRestOfPlain(field, result);
  Take();  // the opening quote
  for (;;) {
    TakeRun<kQuotedStops>(file_, counted_, field);
    const int byte = file_.Peek();
    if (byte == ByteReader::kEnd) {  // the file ends inside the quotes: the field is what was read
      in_record_ = false;
      return result;
    }
    if (byte == '"') {
      Take();
      if (file_.Peek() != '"') break;
      Take();  // a doubled quote stands for one
      field.push_back('"');
    } else if (byte == '\r' || byte == '\n') {
      field.push_back(static_cast<char>(byte));
      if (byte == '\r') {
        Take();
        if (file_.Peek() != '\n') {
          ++line_;
          continue;
        }
        field.push_back('\n');
      }
      TakeLineEnd('\n', /*counted=*/true);
    } else if (byte == 0) {
      Take();
      result.dropped_nul = true;
    } else {  // a Ctrl-Z inside quotes is a byte of the field, as is one left for the next block
      Take();
      field.push_back(static_cast<char>(byte));
    }
  }
  return ReadRestOfPlain(field, result);
}

CsvReader::Field CsvReader::ReadRestOfPlain(std::string& field, Field result) {
  for (;;) {
    TakeRun<kPlainStops>(file_, counted_, field);
    const int byte = file_.Peek();
    if (byte == ',') {
      file_.Skip();
      result.more = true;
      return result;
    }
    if (byte == ByteReader::kEnd || byte == kCtrlZ) {
      in_record_ = false;
      return result;
    }
    if (byte == '\r' || byte == '\n') {
      TakeLineEnd(byte, /*counted=*/false);
      in_record_ = false;
      return result;
    }
    // A NUL is left out; any other byte is one that the run left for its next block.
    Take();
    if (byte == 0) {
      result.dropped_nul = true;
    } else {
      field.push_back(static_cast<char>(byte));
    }
  }
}

}  // namespace keldo
