#include "platform/linux/files/file_errors.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/run_error.h"

namespace keldo {
namespace {

struct Mapping {
  int err;
  int number;
};

// What the system reports when a data file is opened, and the file message it becomes. A missing
// entry is 53 for the file itself and 76 for a directory of its name, so it is not listed here.
constexpr Mapping kOpenMappings[] = {
    {ENOTDIR, error::kPathNotFound},      // a part of the name that is a file
    {ENAMETOOLONG, error::kBadFileName},  // a part longer than the system allows
    {EACCES, error::kPathFileAccessError}, {EPERM, error::kPathFileAccessError},
    {EISDIR, error::kPathFileAccessError}, {ELOOP, error::kPathFileAccessError},
};

Step FailingStep(FilePhase phase) {
  switch (phase) {
    case FilePhase::kDirectory: return Step::kDataDirectory;
    case FilePhase::kFile: return Step::kDataFile;
    case FilePhase::kRead: return Step::kDataRead;
  }
  return Step::kDataFile;
}

}  // namespace

int FileErrorNumber(int err, FilePhase phase) {
  if (phase == FilePhase::kRead) {
    return err == EISDIR ? error::kPathFileAccessError : error::kDeviceIoError;
  }
  if (err == ENOENT) return phase == FilePhase::kFile ? error::kFileNotFound : error::kPathNotFound;
  for (const Mapping& mapping : kOpenMappings) {
    if (mapping.err == err) return mapping.number;
  }
  return error::kPathFileAccessError;  // any other refusal to open the name for reading
}

void ThrowFileError(int err, FilePhase phase) {
  throw RunError(FileErrorNumber(err, phase), FailingStep(phase), std::strerror(err));
}

void ThrowAmbiguousName() {
  throw RunError(error::kBadFileName, Step::kDataFileName,
                 "two or more files have this name when case is ignored");
}

}  // namespace keldo
