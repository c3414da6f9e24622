#pragma once

#include <memory>

#include "platform/files.h"
#include "settings/settings.h"

namespace keldo {

// A data file's header as it was read: the file, open at its first data item (it stays open until
// the run ends), the parameter lines and the settings after them.
struct FileHeader {
  std::unique_ptr<ByteReader> file;
  // The parameter lines up to the separator, one a slot; the separator's slot and those after it
  // empty.
  ParameterList parameters;
  Settings settings;       // the settings given, with the parameter lines applied
  bool separated = false;  // a separator line was among the first eleven items
};

// Opens the data file named by settings.dataFileName and reads its parameter lines up to the
// separator (an item holding ten half-width asterisks, among the first eleven items) into all
// eleven slots, and applies them to settings. The file is left at the first data item; without a
// separator all eleven items were parameter lines.
FileHeader ReadFileHeader(Files& files, const Settings& settings);

}  // namespace keldo
