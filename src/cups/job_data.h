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
// The temporary file is the filter's own: a failure to make it or to write it is no fault of the
// data, so it is not thrown into a copy's run but kept for the filter to report (keeping_error):
// made before the first copy, so that none is printed when it cannot be made; a write that fails
// lets the first copy print whole, and the others are not printed.
class JobData {
 public:
  // path: the filter's sixth argument, empty for standard input; temp_dir: $TMPDIR.
  JobData(std::string path, int copies, std::string temp_dir);
  ~JobData();
  JobData(const JobData&) = delete;
  JobData& operator=(const JobData&) = delete;

  // Before the first copy: the temporary file, when standard input is to be kept.
  void PrepareKeeping();
  // The raw bytes of the next copy. A failure is thrown as a run error.
  std::unique_ptr<ByteReader> NextCopy(StepBoundary& steps);
  // The data file as the job's diagnostics name it.
  const std::string& shown_path() const { return shown_path_; }
  // The errno of the temporary file's failure, 0 while the copies after the first can be read.
  int keeping_error() const { return keeping_error_; }
  // The directory of the temporary file.
  const std::string& temp_dir() const { return temp_dir_; }

 private:
  std::string path_;
  int copies_;
  std::string temp_dir_;
  std::string shown_path_;
  int copy_ = 0;
  int kept_fd_ = -1;  // the first copy of standard input, for the others
  int keeping_error_ = 0;
};

}  // namespace keldo
