#pragma once

#include <string_view>

#include "platform/console.h"
#include "printer/system_printer.h"
#include "settings/settings.h"

namespace keldo {

// Sends the set-up sequence of the command set that printerType selects, between its two
// console messages. escp_setting is KELDO_ESCP: empty or "japanese" keeps the ESC/P sequence of
// Japanese printers (with FS "S", their kanji spacing); "western" leaves FS "S" out, since an
// Epson printer without kanji prints its "S"; any other value is error 68 before any byte.
void InitPrinter(const Settings& settings, Console& console, SystemPrinter& system_printer,
                 std::string_view escp_setting = {});

}  // namespace keldo
