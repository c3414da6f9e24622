#include "settings/command_line.h"

#include "platform/encoding.h"
#include "settings/options.h"

namespace keldo {
namespace {

std::string PreparedTail(std::string_view raw_tail, bool upper_case) {
  std::size_t start = 0;
  while (start < raw_tail.size() && raw_tail[start] == ' ') ++start;
  std::string_view rest = raw_tail.substr(start);
  const std::size_t cut = rest.find_first_of(std::string_view("\r\0", 2));
  if (cut != std::string_view::npos) rest = rest.substr(0, cut);

  std::string tail(rest);
  for (std::size_t i = 0; upper_case && i < tail.size(); ++i) {
    const auto byte = static_cast<unsigned char>(tail[i]);
    if (IsSjisLeadByte(byte)) {
      ++i;  // the pair is copied unchanged
    } else if (byte >= 'a' && byte <= 'z') {
      tail[i] = static_cast<char>(byte - 'a' + 'A');
    }
  }
  return tail;
}

}  // namespace

std::string CommandTail(std::string_view raw_tail) { return PreparedTail(raw_tail, true); }

std::string WrittenFileName(std::string_view raw_tail) {
  // The same switches read again without upper case: the last F switch wins as it did.
  ParameterList parameters;
  SplitCommandLine(PreparedTail(raw_tail, false), parameters);
  Settings settings;
  ApplyOptions(parameters, settings);
  return settings.dataFileName;
}

void SplitCommandLine(std::string_view tail, ParameterList& parameters) {
  std::string_view work = tail;
  int slot = 0;
  while (!work.empty()) {
    const std::size_t blank = work.find(' ');
    if (blank == 0) {
      work.remove_prefix(1);
      continue;
    }
    if (blank == std::string_view::npos) {
      parameters[slot] = std::string(work);
      return;
    }
    parameters[slot] = std::string(work.substr(0, blank));
    work.remove_prefix(blank + 1);
    if (++slot == 10) return;
  }
}

}  // namespace keldo
