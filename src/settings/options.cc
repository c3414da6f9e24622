/*
 * Turns switch slots into settings by way of the table behind SwitchOf, which tells for each
 * letter whether its value is text or a number. Slots are applied one after another, so settings
 * from earlier slots stay changed when a later one throws.
 */
#include "settings/options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/run_error.h"
#include "platform/safe_text.h"
#include "settings/integer_value.h"
#include "settings/switches.h"

namespace keldo {

bool SelectsSwitch(std::string_view slot) {
  // Must match the prefix rule of ApplyOptions; here only the view is shortened, not the slot.
  if (!slot.empty() && (slot[0] == '/' || slot[0] == '-')) slot.remove_prefix(1);
  if (slot.empty()) return false;
  return SwitchOf(slot[0]) != nullptr;
}

void ApplyOptions(ParameterList& parameters, Settings& settings, const SlotLines* slot_lines) {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    std::string& slot = parameters[i];
    if (slot.empty()) continue;
    if (slot[0] == '/' || slot[0] == '-') slot.erase(0, 1);
    if (slot.empty()) continue;
    const Switch* selected = SwitchOf(slot[0]);
    if (selected == nullptr) continue;
    // Only one prefix has gone, so "/F-" leaves "-" as the file name. A bare number letter has an
    // empty rest, which IntegerValue reads as 0.
    const std::string_view rest = std::string_view(slot).substr(1);
    if (selected->text != nullptr) {
      settings.*selected->text = std::string(rest);
    } else {
      settings.*selected->number = Concerning(
          [&] {
            const std::string where =
                slot_lines != nullptr ? "line " + std::to_string((*slot_lines)[i]) + ": " : "";
            return where + "switch " + SafeText(slot);
          },
          [&] { return IntegerValue(rest); });
    }
  }
}

}  // namespace keldo
