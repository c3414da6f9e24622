#include "settings/file_header.h"

#include <string>

#include "settings/data_file.h"
#include "settings/options.h"

namespace keldo {

void ReadFileHeader(Files& files, std::unique_ptr<ByteReader>& dataFile,
                    ParameterList& parameters, Settings& settings) {
  dataFile = files.OpenForReading(settings.dataFileName);
  bool separatorFound = false;
  std::string item;
  for (std::string& slot : parameters) {
    if (!separatorFound) ReadItem(*dataFile, item);
    if (item.find("**********") != std::string::npos) {
      slot.clear();
      separatorFound = true;
    } else {
      slot = item;
    }
  }
  ApplyOptions(parameters, settings);
}

}  // namespace keldo
