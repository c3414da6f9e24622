#include "cups/job_messages.h"

#include <cstddef>
#include <string>
#include <vector>

namespace keldo {
namespace {

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (!line.empty()) lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void Add(std::string& out, std::string_view prefix, std::string_view line) {
  out += prefix;
  out += line;
  out += '\n';
}

}  // namespace

void CupsErrorReport::Write(std::string_view report) {
  // The report's empty first line (a line end before the message) would be an empty message.
  std::string out;
  for (std::string_view line : LinesOf(report)) Add(out, "ERROR: ", line);
  out_.Write(out);
}

void CupsWarnings::Warn(const Warning& warning) {
  if (quiet_) return;
  // The scheduler reads one message a line.
  const std::string text = JoinedWarning(warning);
  std::string out;
  for (std::string_view line : LinesOf(text)) Add(out, "WARNING: keldo: ", line);
  out_.Write(out);
}

}  // namespace keldo
