#pragma once

#include <memory>

#include "platform/files.h"
#include "settings/settings.h"

namespace keldo {

// Opens the data file named by dataFileName into dataFile, where it stays open until the run
// ends, reads its parameter lines up to the separator (an item holding ten half-width asterisks,
// among the first eleven items) into all eleven slots and applies them. Leaves the file at the
// first data item. False when no separator was among them: all eleven were parameter lines.
bool ReadFileHeader(Files& files, std::unique_ptr<ByteReader>& dataFile, ParameterList& parameters,
                    Settings& settings);

}  // namespace keldo
