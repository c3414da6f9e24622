#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cups/filter_options.h"

namespace keldo {

// A preview on keldo's page: keldo's own run on the data, in a child process as a job's, to
// printer bytes in a file, then keldo-preview --decode on those bytes.
struct PreviewRequest {
  std::string kind;       // "data" (a keldo data file) or "text" (one datum a line), as a job's
  std::string data_file;  // the data
  std::string directory;  // where the printer bytes and the pages are made (then removed)
  JobSwitches switches;   // keldo's switches and settings for the printer and the chosen options
  bool escp = false;      // the printer's command set
  std::string preview_program;  // keldo-preview; empty when it is not installed
};

// What the preview found.
struct PreviewResult {
  int run_status = -1;                // keldo's run: 0 when it made the printer bytes
  std::vector<std::string> errors;    // the run's error report (its Japanese message first)
  std::vector<std::string> warnings;  // keldo's warnings, then keldo-preview's
  bool decoded = false;               // keldo-preview ran
  int decode_status = -1;             // its exit status: 0 read, 1 nothing read, 3 disagreement
  std::vector<std::string> pages;     // PNG files' bytes, the first pages
  int more_pages = 0;                 // pages drawn beyond those
  std::vector<std::string> readings;  // the data read back, in the order read
};

// At most so many pages are shown; the rest are counted.
inline constexpr std::size_t kShownPages = 10;

PreviewResult RunPreview(const PreviewRequest& request);

// The data read back, from keldo-preview --decode's standard output: its lines "PAGE: DATA"
// (the page's files are named on lines of their own, which are passed over).
std::vector<std::string> ReadingsOf(std::string_view output);

// keldo-preview's arguments for printer bytes made with the settings: the command set, the check
// character, full ASCII and the form's length as keldo printed them.
std::vector<std::string> DecodeArguments(const PreviewRequest& request, const std::string& prefix,
                                         const std::string& printer_bytes);

// Where keldo-preview is: beside the program (the directory given), else the first directory of
// PATH that holds it; empty when none does. executable tells whether a path is a program.
std::string FindPreviewProgram(std::string_view program_directory, std::string_view path,
                               const std::function<bool(const std::string&)>& executable);

}  // namespace keldo
