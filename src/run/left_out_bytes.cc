#include "run/left_out_bytes.h"

#include "platform/safe_text.h"

namespace keldo {

LeftOutBytes::LeftOutBytes(const SymbolTable& symbols) {
  for (int byte = 0; byte < 256; ++byte) {
    carried_[byte] = !LookupPattern(symbols, static_cast<char>(byte)).empty();
  }
}

std::string LeftOutBytes::Of(std::string_view data) const {
  std::string left_out;
  std::array<bool, 256> seen{};
  for (const char c : data) {
    const auto byte = static_cast<unsigned char>(c);
    if (carried_[byte] || seen[byte]) continue;
    seen[byte] = true;
    left_out.push_back(c);
  }
  return left_out;
}

bool LeftOutBytes::LeavesOut(std::string_view data) const {
  // Without a branch per byte: an item is almost always all carried.
  bool all_carried = true;
  for (const char c : data) all_carried &= carried_[static_cast<unsigned char>(c)];
  return !all_carried;
}

std::string LeftOutBytes::Warning(std::string_view data, std::string_view where) const {
  std::string text(where);
  if (!text.empty()) text.append(": ");
  text.append("\"").append(SafeText(data)).append("\": not in Code 39, left out of the bars:");
  // Each byte on its own: a byte left out of a double-byte pair is no character.
  for (const char c : Of(data)) text.append(" ").append(SafeText(std::string_view(&c, 1)));
  return text;
}

}  // namespace keldo
