// The CSV reader over an in-memory file: every record, field by field, to the end. Any bytes end
// with the records or with error 14 (a step over the string limit); a field never holds a NUL
// byte, and each record's first line is never before the last one's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/run_error.h"
#include "settings/csv_reader.h"
#include "support/memory_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keldo;
  if (size == 0) return 0;
  // The first byte picks the block size, so that blocks end inside fields and line ends, and
  // whether the rest of each record after its first field is passed over.
  test::MemoryReader file(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                          1 + data[0] % 16);
  const bool skip = data[0] & 0x80;
  CsvReader reader(file);
  std::string field;
  std::size_t line = 0;
  try {
    while (!reader.AtEnd()) {
      bool more = reader.ReadField(field).more;
      if (reader.RecordLine() < line) std::abort();
      line = reader.RecordLine();
      if (skip && more) {
        reader.SkipRecord();
        more = false;
      }
      for (; more; more = reader.ReadField(field).more) {
        if (field.find('\0') != std::string::npos) std::abort();
      }
      if (field.find('\0') != std::string::npos) std::abort();
    }
  } catch (const RunError& failure) {
    if (failure.number() != error::kOutOfStringSpace) std::abort();
  }
  return 0;
}
