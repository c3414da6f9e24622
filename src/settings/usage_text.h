#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace keldo {

// The usage text shown before the dialogue and by --help: twenty lines, UTF-8 in the source
// (callers convert to CP932), an empty entry being an empty line.
inline constexpr std::size_t kUsageLineCount = 20;
const std::array<std::string_view, kUsageLineCount>& UsageLines();

// What --help adds after the usage text, for a Linux user: what the old text does not say (the
// Linux form of the switches, the options, the keys, the environment, the exit statuses). UTF-8
// in the source, lines ended by "\n", none wider than 80 columns.
std::string_view LinuxSummary();

}  // namespace keldo
