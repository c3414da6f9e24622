// The data file's reader over an in-memory file: the header, then every item to the end. Any
// bytes end with the items or with error 62 (nothing left) or 14 (a step over the string
// limit), or 6 (a parameter out of range); an item never holds a NUL byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/run_error.h"
#include "settings/data_file.h"
#include "settings/file_header.h"
#include "support/memory_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keldo;
  if (size == 0) return 0;
  // The first byte picks the block size, so that blocks end inside items and line ends.
  test::MemoryFiles files;
  files.block_size = 1 + data[0] % 16;
  files.files["DATA"] = std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  Settings settings;
  settings.dataFileName = "DATA";
  try {
    const std::unique_ptr<ByteReader> file = ReadFileHeader(files, settings).file;
    std::string item;
    while (!AtEndOfFile(*file)) {
      ReadItem(*file, item);
      if (item.find('\0') != std::string::npos) std::abort();
    }
  } catch (const RunError& failure) {
    const int n = failure.number();
    if (n != error::kInputPastEnd && n != error::kOutOfStringSpace && n != error::kOverflow) {
      std::abort();
    }
  }
  return 0;
}
