// The program's arguments (the input cut at its NUL bytes, which no argument can hold), read as
// switches and applied. At most ten slots are filled, each without blanks at its ends, and the
// eleventh stays empty; arguments without blanks inside read as the old command tail read them
// joined with blanks, each cut at its own CR; the only failure is error 6.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run_error.h"
#include "settings/command_line.h"
#include "settings/options.h"

namespace {

// The old reading of the tail that the arguments joined with blanks make, each argument cut at
// its first CR: upper-cased as a whole (not the second byte of a double-byte character), cut at
// blanks into at most ten switches.
std::vector<std::string> JoinedTailSwitches(const std::vector<std::string>& arguments) {
  std::string tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    tail += (i > 0 ? " " : "") + arguments[i].substr(0, arguments[i].find('\r'));
  }
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const auto byte = static_cast<unsigned char>(tail[i]);
    if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
      ++i;
    } else if (byte >= 'a' && byte <= 'z') {
      tail[i] = static_cast<char>(byte - 'a' + 'A');
    }
  }
  std::vector<std::string> switches;
  for (std::size_t start = 0; start < tail.size() && switches.size() < 10;) {
    const std::size_t blank = std::min(tail.find(' ', start), tail.size());
    if (blank > start) switches.push_back(tail.substr(start, blank - start));
    start = blank + 1;
  }
  return switches;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keldo;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  CommandLine line = ReadCommandLine(arguments);
  if (line.switches < 0 || line.switches > CommandLine::kSwitches) std::abort();
  for (int slot = 0; slot < kParameterSlots; ++slot) {
    const std::string& text = line.parameters[slot];
    if ((slot < line.switches) == text.empty()) std::abort();
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) std::abort();
    if (text.find('\r') != std::string::npos) std::abort();
  }
  const bool blank_free = std::none_of(arguments.begin(), arguments.end(), [](const auto& a) {
    const std::string_view kept = std::string_view(a).substr(0, a.find('\r'));
    const std::size_t first = kept.find_first_not_of(' ');
    return first != std::string_view::npos &&
           kept.substr(first, kept.find_last_not_of(' ') - first + 1).find(' ') !=
               std::string_view::npos;
  });
  if (blank_free) {
    const std::vector<std::string> old = JoinedTailSwitches(arguments);
    if (static_cast<int>(old.size()) != line.switches) std::abort();
    for (int slot = 0; slot < line.switches; ++slot) {
      if (old[slot] != line.parameters[slot]) std::abort();
    }
  }
  Settings settings;
  try {
    ApplyOptions(line.parameters, settings);
  } catch (const RunError& failure) {
    if (failure.number() != error::kOverflow) std::abort();
  }
  return 0;
}
