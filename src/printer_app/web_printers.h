#pragma once

#include <pappl/pappl.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// The system's printers as keldo's web pages offer them, shared by both pages.

// A printer as the page offers it: its keldo options and their defaults.
struct PrinterChoice {
  pappl_printer_t* printer = nullptr;
  std::string name;
  bool escp = false;
  std::vector<std::string> offered;
  std::map<std::string, std::string, std::less<>> defaults;
};

// The system's printers, in PAPPL's order.
std::vector<PrinterChoice> PrintersOf(pappl_system_t* system);

// The printer of that name, null when there is none.
const PrinterChoice* FindChoice(const std::vector<PrinterChoice>& printers, std::string_view name);

// The system's default printer, else the first; printers must not be empty.
const PrinterChoice* DefaultChoice(pappl_client_t* client,
                                   const std::vector<PrinterChoice>& printers);

}  // namespace keldo
