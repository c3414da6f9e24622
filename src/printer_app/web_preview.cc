/*
 * Makes a preview by running two child processes one after the other: keldo turns the data into
 * printer bytes in a file, then keldo-preview decodes that file into page images and readings. The
 * second run takes place only when the first ended with 0 and the program was found. Both add to
 * one PreviewResult, and the files they make are listed in a Scratch, which removes them when
 * RunPreview returns. The directory and the data file belong to the caller.
 */
#include "printer_app/web_preview.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>

#include "printer_app/job_child.h"
#include "printer_app/job_process.h"

namespace keldo {
namespace {

// The program itself, as the kernel knows it: the run's child is the same build as the server.
constexpr const char* kSelf = "/proc/self/exe";
constexpr std::string_view kErrorPrefix = "ERROR: ";
constexpr std::string_view kWarningPrefix = "WARNING: ";

// Gives the first setting of that name; nullopt means not set, which is distinct from set to an
// empty value.
std::optional<std::string> SettingOf(const JobSwitches& switches, std::string_view name) {
  for (const auto& [setting, value] : switches.settings) {
    if (setting == name) return value;
  }
  return std::nullopt;
}

// nullopt means the file could not be opened, while an empty file gives an empty string. Decode's
// page loop ends on that difference.
std::optional<std::string> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The preview's files, removed when the preview is done.
class Scratch {
 public:
  explicit Scratch(std::string directory) : directory_(std::move(directory)) {}
  ~Scratch() {
    // The result of unlink is ignored, since a listed file may never have been made. The directory
    // stays: the caller removes it, which works only once these files are gone.
    for (const std::string& file : files_) ::unlink(file.c_str());
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  // Lists the file for removal before it exists, so it is also removed when the run that writes it
  // fails halfway.
  std::string File(const std::string& name) {
    files_.push_back(directory_ + "/" + name);
    return files_.back();
  }

 private:
  std::string directory_;
  std::vector<std::string> files_;
};

// keldo's run on the data, its printer bytes to the file.
void RunKeldo(const PreviewRequest& request, const std::string& printer_bytes,
              PreviewResult& result) {
  ChildCommand command;
  // The first argument is the running program itself, started again in its child role; the chosen
  // switches are appended after these fixed arguments.
  command.arguments = {kSelf, kJobChildArgument, request.kind, printer_bytes,
                       "1",   request.data_file, "data"};
  command.arguments.insert(command.arguments.end(), request.switches.switches.begin(),
                           request.switches.switches.end());
  command.settings = request.switches.settings;
  if (request.kind == "text") {
    // What is typed arrives as UTF-8, whatever the printer's default for data files.
    std::erase_if(command.settings,
                  [](const auto& setting) { return setting.first == "KELDO_DATA_ENCODING"; });
    // Added after the erase above, so the child gets this setting once and not beside the
    // printer's own.
    command.settings.emplace_back("KELDO_DATA_ENCODING", "UTF-8");
  }
  const ChildEnd end =
      RunChild(command, {[&result](const std::string& line) {
                           // Sorts the child's report by prefix and cuts the prefix off: "WARNING:
                           // x" becomes the warning "x". A line with neither prefix is dropped.
                           const std::string_view text = line;
                           if (text.starts_with(kErrorPrefix)) {
                             result.errors.emplace_back(text.substr(kErrorPrefix.size()));
                           } else if (text.starts_with(kWarningPrefix)) {
                             result.warnings.emplace_back(text.substr(kWarningPrefix.size()));
                           }
                         },
                         [] { return false; }});
  // A negative status marks a run that gave no exit status of its own; the reason is then in
  // failure and is shown like an error of keldo.
  if (end.status < 0) result.errors.push_back(end.failure);
  result.run_status = end.status;
}

void Decode(const PreviewRequest& request, const std::string& printer_bytes, Scratch& scratch,
            PreviewResult& result) {
  // The pages are looked for below as page-1.png, page-2.png and so on, so this prefix and the
  // names in the loop must change together.
  const std::string prefix = request.directory + "/page";
  ChildCommand command;
  command.arguments = DecodeArguments(request, prefix, printer_bytes);
  command.settings = {{"KELDO_CONSOLE_ENCODING", "UTF-8"}};
  command.output_file = scratch.File("decode.out");
  const ChildEnd end =
      RunChild(command, {[&result](const std::string& line) { result.warnings.push_back(line); },
                         [] { return false; }});
  // A failure here is only a warning: keldo's own run succeeded, and decoded stays false so that
  // the page shows no reading result.
  if (end.status < 0) {
    result.warnings.push_back(end.failure);
    return;
  }
  result.decoded = true;
  result.decode_status = end.status;
  result.readings = ReadingsOf(FileBytes(command.output_file).value_or(""));
  // The number of pages is not known beforehand, so the loop goes on to the first missing file.
  // With 12 pages, 1 to 10 are kept, 11 and 12 make more_pages 2, and 13 ends it. Pages beyond the
  // limit still pass through scratch, or they would be left in the directory.
  for (int number = 1;; ++number) {
    const std::string page = scratch.File("page-" + std::to_string(number) + ".png");
    std::optional<std::string> bytes = FileBytes(page);
    if (!bytes) break;
    if (result.pages.size() < kShownPages) {
      result.pages.push_back(std::move(*bytes));
    } else {
      ++result.more_pages;
    }
  }
}

}  // namespace

PreviewResult RunPreview(const PreviewRequest& request) {
  PreviewResult result;
  // Must outlive both runs, as the second reads the printer bytes the first wrote.
  Scratch scratch(request.directory);
  const std::string printer_bytes = scratch.File("keldo.prn");
  RunKeldo(request, printer_bytes, result);
  if (result.run_status == 0 && !request.preview_program.empty()) {
    Decode(request, printer_bytes, scratch, result);
  }
  return result;
}

// A line counts when it starts with digits followed by a colon and a space. For "2: AB: C" there
// is one digit, so the reading starts at 3 and is "AB: C"; a later colon belongs to the data.
std::vector<std::string> ReadingsOf(std::string_view output) {
  std::vector<std::string> readings;
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    const std::string_view line = output.substr(0, end);
    std::size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
      ++digits;
    }
    if (digits > 0 && line.substr(digits).starts_with(": ")) {
      readings.emplace_back(line.substr(digits + 2));
    }
    if (end == std::string_view::npos) break;
    output.remove_prefix(end + 1);
  }
  return readings;
}

std::vector<std::string> DecodeArguments(const PreviewRequest& request, const std::string& prefix,
                                         const std::string& printer_bytes) {
  std::vector<std::string> arguments = {request.preview_program, "--decode",
                                        request.escp ? "--escp" : "--pcpr"};
  // Comparing an optional with a text is false when the setting is absent, so no separate test is
  // needed.
  if (SettingOf(request.switches, "KELDO_CHECK") == "mod43")
    arguments.emplace_back("--check=mod43");
  if (SettingOf(request.switches, "KELDO_CODE39") == "full-ascii") {
    arguments.emplace_back("--full-ascii");
  }
  if (const std::optional<std::string> length = SettingOf(request.switches, "KELDO_PAGE_LENGTH");
      length && !length->empty()) {
    arguments.push_back("--page-length=" + *length);
  }
  arguments.push_back("--output=" + prefix);
  // By the usual convention, what follows is a file and not an option, even if it starts with a
  // hyphen.
  arguments.emplace_back("--");
  arguments.push_back(printer_bytes);
  return arguments;
}

// Tries the given directory before PATH, so a keldo-preview installed beside the server wins over
// another. The test for a program is passed in, which keeps this function free of file access.
std::string FindPreviewProgram(std::string_view program_directory, std::string_view path,
                               const std::function<bool(const std::string&)>& executable) {
  constexpr std::string_view kName = "/keldo-preview";
  if (!program_directory.empty()) {
    std::string beside(program_directory);
    beside.append(kName);
    if (executable(beside)) return beside;
  }
  while (!path.empty()) {
    const std::size_t end = path.find(':');
    const std::string_view directory = path.substr(0, end);
    // An empty PATH entry, which a shell would take as the current directory, is passed over.
    if (!directory.empty()) {
      std::string candidate(directory);
      candidate.append(kName);
      if (executable(candidate)) return candidate;
    }
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  return "";
}

}  // namespace keldo
