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
    if (failure.number() != error::kInputPastEnd) throw;
    throw RunError(failure.number(), failure.failing_step(),
                   "the file ends before its separator line (ten asterisks)");
  }
}

}  // namespace

bool ReadFileHeader(Files& files, std::unique_ptr<ByteReader>& dataFile, ParameterList& parameters,
                    Settings& settings) {
  dataFile = files.OpenForReading(settings.dataFileName);
  bool separatorFound = false;
  std::string item;
  SlotLines lines{};
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    std::string& slot = parameters[i];
    if (!separatorFound) {
      lines[i] = dataFile->LineNumber();
      Concerning([&] { return "line " + std::to_string(dataFile->LineNumber()); },
                 [&] { ReadParameterLine(*dataFile, item); });
    }
    if (item.find("**********") != std::string::npos) {
      slot.clear();
      separatorFound = true;
    } else {
      slot = item;
    }
  }
  ApplyOptions(parameters, settings, &lines);
  return separatorFound;
}

}  // namespace keldo
