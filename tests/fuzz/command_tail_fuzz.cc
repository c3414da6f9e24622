// The command tail as the system hands it over: prepared, cut into switches and applied. The
// tail holds no CR or NUL, the switches no blank, at most ten slots are filled and the eleventh
// stays empty; the only failure is error 6.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/run_error.h"
#include "settings/command_line.h"
#include "settings/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keldo;
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const std::string tail = CommandTail(raw);
  if (tail.find_first_of(std::string_view("\r\0", 2)) != std::string::npos) std::abort();
  if (!tail.empty() && tail[0] == ' ') std::abort();
  ParameterList parameters;
  SplitCommandLine(tail, parameters);
  for (const std::string& slot : parameters) {
    if (slot.find(' ') != std::string::npos) std::abort();
  }
  if (!parameters[kParameterSlots - 1].empty()) std::abort();
  Settings settings;
  try {
    ApplyOptions(parameters, settings);
  } catch (const RunError& failure) {
    if (failure.number() != error::kOverflow) std::abort();
  }
  return 0;
}
