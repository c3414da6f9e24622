#pragma once

#include "platform/console.h"
#include "printer/system_printer.h"
#include "settings/settings.h"

namespace keldo {

// Sends the set-up sequence of the command set that printerType selects, between its two
// console messages.
void InitPrinter(const Settings& settings, Console& console, SystemPrinter& systemPrinter);

}  // namespace keldo
