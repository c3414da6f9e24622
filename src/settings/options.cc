#include "settings/options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/run_error.h"
#include "platform/safe_text.h"
#include "settings/integer_value.h"

namespace keldo {
namespace {

std::int16_t* NumericField(char letter, Settings& settings) {
  switch (letter) {
    case 'H':
    case 'h': return &settings.barHeightLines;
    case 'K':
    case 'k': return &settings.marginColumns;
    case 'N':
    case 'n': return &settings.narrowDots;
    case 'E':
    case 'e': return &settings.printerType;
    case 'R':
    case 'r': return &settings.codesPerRow;
    case 'S':
    case 's': return &settings.showDigits;
    default: return nullptr;
  }
}

bool IsTextSwitch(char letter) {
  return letter == 'D' || letter == 'd' || letter == 'F' || letter == 'f';
}

}  // namespace

bool SelectsSwitch(std::string_view slot) {
  if (!slot.empty() && (slot[0] == '/' || slot[0] == '-')) slot.remove_prefix(1);
  if (slot.empty()) return false;
  Settings fields;
  return IsTextSwitch(slot[0]) || NumericField(slot[0], fields) != nullptr;
}

void ApplyOptions(ParameterList& parameters, Settings& settings, const SlotLines* slot_lines) {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    std::string& slot = parameters[i];
    if (slot.empty()) continue;
    if (slot[0] == '/' || slot[0] == '-') slot.erase(0, 1);
    if (slot.empty()) continue;
    const char letter = slot[0];
    const std::string_view rest = std::string_view(slot).substr(1);
    if (letter == 'D' || letter == 'd') {
      settings.barcodeData = std::string(rest);
    } else if (letter == 'F' || letter == 'f') {
      settings.dataFileName = std::string(rest);
    } else if (std::int16_t* field = NumericField(letter, settings)) {
      *field = Concerning(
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
