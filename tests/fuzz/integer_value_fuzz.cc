// IntegerValue over any text: a 16-bit number or error 6, never anything else; the number read
// back from its decimal form is itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/run_error.h"
#include "settings/integer_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keldo;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const std::int16_t value = IntegerValue(text);
    if (IntegerValue(std::to_string(value)) != value) std::abort();
  } catch (const RunError& failure) {
    if (failure.number() != error::kOverflow) std::abort();
  }
  return 0;
}
