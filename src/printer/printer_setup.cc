#include "printer/printer_setup.h"

#include <span>
#include <string>
#include <string_view>

#include "platform/run_error.h"
#include "platform/safe_text.h"
#include "platform/text_encoding.h"
#include "printer_commands/command_set.h"

namespace keldo {
namespace {

const CommandSet& EscpCommandSet(std::string_view setting) {
  if (setting.empty() || setting == "japanese") return kEscpJapanese;
  if (setting == "western") return kEscpWestern;
  throw RunError(
      error::kDeviceUnavailable, Step::kEscpSetting,
      "KELDO_ESCP=" + SafeText(setting) + ": names no ESC/P set-up (japanese or western)");
}

}  // namespace

void InitPrinter(const Settings& settings, Console& console, SystemPrinter& system_printer,
                 std::string_view escp_setting) {
  console.WriteLine(Sjis("プリンタの初期設定をします。"));
  // A setting that names no set-up is refused whatever the command set, so a typo shows at once.
  const CommandSet& escp = EscpCommandSet(escp_setting);
  // printerType selects PC-PR or ESC/P; KELDO_ESCP which ESC/P row's set-up is sent.
  const CommandSet& selected = CommandSetOf(settings.printerType);
  const CommandSet& commands = DrawsAlike(selected, escp) ? escp : selected;
  for (std::string_view piece : commands.set_up) {
    system_printer.Write(piece);
  }
  system_printer.LineBoundary();
  console.WriteLine(Sjis("プリンタの初期設定をしました。"));
}

}  // namespace keldo
