#pragma once

#include <array>
#include <string_view>

namespace keldo {

// The usage text shown before the dialogue and by --help: twenty lines, UTF-8 in the source
// (callers convert to CP932), an empty entry being an empty line.
inline constexpr std::size_t kUsageLineCount = 20;
const std::array<std::string_view, kUsageLineCount>& UsageLines();

}  // namespace keldo
