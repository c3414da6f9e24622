/*
 * Turns two setting strings into option flags and throws at the first value that is neither empty
 * nor the accepted word.
 */
#include "barcode/code39_options.h"

#include <string>

#include "platform/run_error.h"
#include "platform/safe_text.h"

namespace keldo {

Code39Options ReadCode39Options(std::string_view check, std::string_view code39) {
  Code39Options options;
  // The match is exact, so "MOD43" throws; check is tested first, so its error wins when both are
  // wrong.
  if (check == "mod43") {
    options.mod43_check = true;
  } else if (!check.empty()) {
    throw RunError(error::kDeviceUnavailable, Step::kCheckSetting,
                   "KELDO_CHECK=" + SafeText(check) + ": names no check character (mod43)");
  }
  if (code39 == "full-ascii") {
    options.full_ascii = true;
  } else if (!code39.empty()) {
    throw RunError(error::kDeviceUnavailable, Step::kCode39Setting,
                   "KELDO_CODE39=" + SafeText(code39) + ": names no Code 39 set (full-ascii)");
  }
  return options;
}

}  // namespace keldo
