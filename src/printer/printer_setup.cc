#include "printer/printer_setup.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/encoding.h"
#include "platform/run_error.h"
#include "platform/safe_text.h"

namespace keldo {
namespace {

using namespace std::string_view_literals;

// NEC PC-PR: ESC "c" "1", ESC "E", FS "C", ESC "B".
constexpr std::array kPcprSetup = {"\x1B\x63\x31"sv, "\x1B\x45"sv, "\x1C\x43"sv, "\x1B\x42"sv};
// Epson ESC/P: ESC "@" (initialise), FS "S" 3 3, ESC "0" (1/8 inch line spacing), ESC "M" (12 cpi).
constexpr std::array kEscpSetup = {"\x1B\x40"sv, "\x1C\x53\x03\x03"sv, "\x1B\x30"sv, "\x1B\x4D"sv};
// The same for Epson printers without kanji: FS "S" left out.
constexpr std::array kWesternEscpSetup = {"\x1B\x40"sv, "\x1B\x30"sv, "\x1B\x4D"sv};

std::span<const std::string_view> EscpSetup(std::string_view setting) {
  if (setting.empty() || setting == "japanese") return kEscpSetup;
  if (setting == "western") return kWesternEscpSetup;
  throw RunError(
      error::kDeviceUnavailable, Step::kEscpSetting,
      "KELDO_ESCP=" + SafeText(setting) + ": names no ESC/P set-up (japanese or western)");
}

}  // namespace

void InitPrinter(const Settings& settings, Console& console, SystemPrinter& system_printer,
                 std::string_view escp_setting) {
  console.WriteLine(Sjis("プリンタの初期設定をします。"));
  // A setting that names no set-up is refused whatever the command set, so a typo shows at once.
  const std::span<const std::string_view> escp = EscpSetup(escp_setting);
  const std::span<const std::string_view> pieces =
      settings.printerType == 0 ? std::span<const std::string_view>(kPcprSetup) : escp;
  for (std::string_view piece : pieces) {
    system_printer.Write(piece);
  }
  system_printer.LineBoundary();
  console.WriteLine(Sjis("プリンタの初期設定をしました。"));
}

}  // namespace keldo
