#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/linux/files/linux_files.h"
#include "platform/step_boundary.h"

namespace keldo {

// The job's data file, read once for each copy: the file the scheduler names, opened again for
// each copy, or standard input. Standard input cannot be read twice, so with more than one copy
// the first copy keeps the bytes it reads in a private temporary file (removed from its
// directory at once) for the others. Nothing is read ahead of keldo's own reading steps, so
// their byte limit holds for an endless stream as it does for keldo.
class JobData {
 public:
  // path: the filter's sixth argument, empty for standard input; temp_dir: $TMPDIR.
  JobData(std::string path, int copies, std::string temp_dir);
  ~JobData();
  JobData(const JobData&) = delete;
  JobData& operator=(const JobData&) = delete;

  // The raw bytes of the next copy. A failure is thrown as a run error.
  std::unique_ptr<ByteReader> NextCopy(StepBoundary& steps);
  // The data file as the job's diagnostics name it.
  const std::string& shown_path() const { return shown_path_; }

 private:
  std::string path_;
  int copies_;
  std::string temp_dir_;
  std::string shown_path_;
  int copy_ = 0;
  int kept_fd_ = -1;  // the first copy of standard input, for the others
};

}  // namespace keldo
