#include "printer/printer_setup.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/encoding.h"

namespace keldo {
namespace {

using namespace std::string_view_literals;

// NEC PC-PR: ESC "c" "1", ESC "E", FS "C", ESC "B".
constexpr std::array kPcprSetup = {"\x1B\x63\x31"sv, "\x1B\x45"sv, "\x1C\x43"sv, "\x1B\x42"sv};
// Epson ESC/P: ESC "@" (initialise), FS "S" 3 3, ESC "0" (1/8 inch line spacing), ESC "M" (12 cpi).
constexpr std::array kEscpSetup = {"\x1B\x40"sv, "\x1C\x53\x03\x03"sv, "\x1B\x30"sv,
                                   "\x1B\x4D"sv};

}  // namespace

void InitPrinter(const Settings& settings, Console& console, SystemPrinter& systemPrinter) {
  console.WriteLine(Sjis("プリンタの初期設定をします。"));
  for (std::string_view piece : settings.printerType == 0 ? kPcprSetup : kEscpSetup) {
    systemPrinter.Write(piece);
  }
  systemPrinter.LineBoundary();
  console.WriteLine(Sjis("プリンタの初期設定をしました。"));
}

}  // namespace keldo
