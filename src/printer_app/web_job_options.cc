/*
 * Carries a web form's option values to the job in a side file named after the document with
 * ".options" added. The file holds one NAME=VALUE line for each value, in the form WebOptionsText
 * builds and WebOptionsOf parses. AddWebJobValues reads it for documents that IsWebDocument
 * recognises and lays its values over the job's. RemoveStaleWebOptions deletes side files whose
 * document is gone.
 */
#include "printer_app/web_job_options.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace keldo {

std::string WebOptionsPath(std::string_view document) {
  std::string path(document);
  path.append(".options");
  return path;
}

bool IsWebDocument(std::string_view temporary_directory, std::string_view document) {
  if (temporary_directory.empty() || !document.starts_with(temporary_directory)) return false;
  document.remove_prefix(temporary_directory.size());
  // This keeps out a sibling that merely shares the prefix, such as /tmpx beside /tmp. It also
  // means that the directory must be given without a trailing slash.
  if (!document.starts_with('/')) return false;
  document.remove_prefix(1);
  // Only files directly in the directory count; a further slash would lead into a subdirectory.
  return document.starts_with(kWebDocumentPrefix) && document.find('/') == std::string_view::npos;
}

std::string WebOptionsText(const std::vector<JobValue>& values) {
  std::string text;
  for (const JobValue& value : values)
    text.append(value.name).append("=").append(value.value) += '\n';
  return text;
}

std::vector<JobValue> WebOptionsOf(std::string_view text) {
  std::vector<JobValue> values;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const std::size_t equals = line.find('=');
    // Lines without an equals sign or without a name are passed over. The first equals sign splits
    // the line, so a value may contain more of them: "a=b=c" is a with "b=c".
    if (equals != std::string_view::npos && equals > 0) {
      values.push_back({std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))});
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return values;
}

// Given values win over held ones, which keep their place in the list; new names go to the end.
void MergeJobValues(std::vector<JobValue>& values, const std::vector<JobValue>& given) {
  for (const JobValue& value : given) {
    bool replaced = false;
    for (JobValue& held : values) {
      if (held.name == value.name) {
        held.value = value.value;
        replaced = true;
      }
    }
    if (!replaced) values.push_back(value);
  }
}

void AddWebJobValues(std::string_view temporary_directory, std::string_view document,
                     std::vector<JobValue>& values) {
  if (!IsWebDocument(temporary_directory, document)) return;
  std::ifstream file(WebOptionsPath(document), std::ios::binary);
  // A document without a side file leaves the values as they were.
  if (!file) return;
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  MergeJobValues(values, WebOptionsOf(text));
}

void RemoveStaleWebOptions(const std::string& temporary_directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  // If the directory cannot be opened, the error overload yields an end iterator instead of
  // throwing, and the loop does not run.
  for (const fs::directory_entry& entry : fs::directory_iterator(temporary_directory, error)) {
    const std::string path = entry.path().string();
    // A side file's name begins with its document's, so the same test recognises it.
    if (!IsWebDocument(temporary_directory, path) || !path.ends_with(".options")) continue;
    const std::string document = path.substr(0, path.size() - std::string_view(".options").size());
    if (!fs::exists(document, error)) fs::remove(path, error);
  }
}

}  // namespace keldo
