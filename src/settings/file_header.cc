/*
 * Reads the head of a data file: items go into the parameter slots until a separator turns up or
 * the eleven slots are full. ApplyOptions then applies the slots to a copy of the settings. The
 * open reader is handed back in the result, so the caller goes on reading at the first data item.
 */
#include "settings/file_header.h"

#include <cstddef>
#include <string>

#include "platform/run_error.h"
#include "settings/data_file.h"
#include "settings/options.h"

namespace keldo {

namespace {

// A file that ends among its parameter lines has no separator line: its error 62 says so.
void ReadParameterLine(ByteReader& file, std::string& item) {
  try {
    ReadItem(file, item);
  } catch (const RunError& failure) {
    // Only the end of the file gets the new wording; other errors pass on unchanged.
    if (failure.number() != error::kInputPastEnd) throw;
    throw RunError(failure.number(), failure.failing_step(),
                   "the file ends before its separator line (ten asterisks)");
  }
}

}  // namespace

FileHeader ReadFileHeader(Files& files, const Settings& settings) {
  FileHeader header;
  header.file = files.OpenForReading(settings.dataFileName);
  header.settings = settings;
  ByteReader& file = *header.file;
  std::string item;
  SlotLines lines{};
  for (std::size_t i = 0; i < header.parameters.size(); ++i) {
    // After the separator nothing more is read, and item still holds the separator, so the test
    // below leaves every later slot empty. With the separator as third item, slots 0 and 1 are
    // filled and the file stands at the fourth item.
    if (!header.separated) {
      // Taken before the read, which may move on to the next line.
      lines[i] = file.LineNumber();
      Concerning([&] { return "line " + std::to_string(file.LineNumber()); },
                 [&] { ReadParameterLine(file, item); });
    }
    if (item.find("**********") != std::string::npos) {
      header.separated = true;
    } else {
      header.parameters[i] = item;
    }
  }
  ApplyOptions(header.parameters, header.settings, &lines);
  return header;
}

}  // namespace keldo
