/*
 * Turns PAPPL's printers into the PrinterChoice records that the web pages work from. PrintersOf
 * gathers the printers and has ChoiceOf read the driver name and attributes of each. FindChoice
 * and DefaultChoice return pointers into the caller's vector, which must outlive them and stay
 * unchanged while they are in use.
 */
#include "printer_app/web_printers.h"

#include "printer_app/printer_options.h"

namespace keldo {
namespace {

PrinterChoice ChoiceOf(pappl_printer_t* printer) {
  PrinterChoice choice;
  choice.printer = printer;
  choice.name = papplPrinterGetName(printer);
  const char* driver = papplPrinterGetDriverName(printer);
  choice.escp = driver != nullptr && std::string_view(driver) == "keldo-escp";
  ipp_t* attributes = papplPrinterGetDriverAttributes(printer);
  for (const PrinterOption& option : kPrinterOptions) {
    const std::string name(option.name);
    // A text option has a default and no list of values (see the drivers).
    const char* listed = option.Kind() == OptionKind::kText ? "-default" : "-supported";
    // The driver's attributes decide what is offered: an option without this attribute gets
    // neither an entry in offered nor a default.
    if (ippFindAttribute(attributes, (name + listed).c_str(), IPP_TAG_ZERO) == nullptr) continue;
    choice.offered.push_back(name);
    ipp_attribute_t* fallback =
        ippFindAttribute(attributes, (name + "-default").c_str(), IPP_TAG_ZERO);
    // The option stays offered without an entry in defaults, so a reader of defaults must allow
    // for a missing key.
    if (fallback == nullptr) continue;
    // Integers become decimal text, 3 giving "3", so that defaults holds strings alone.
    if (ippGetValueTag(fallback) == IPP_TAG_INTEGER) {
      choice.defaults[name] = std::to_string(ippGetInteger(fallback, 0));
    } else if (const char* value = ippGetString(fallback, 0, nullptr)) {
      choice.defaults[name] = value;
    }
  }
  // PAPPL hands out a copy of the attributes that the caller must free; the values kept are
  // std::string copies by now.
  ippDelete(attributes);
  return choice;
}

}  // namespace

std::vector<PrinterChoice> PrintersOf(pappl_system_t* system) {
  std::vector<pappl_printer_t*> printers;
  papplSystemIteratePrinters(
      system,
      [](pappl_printer_t* printer, void* data) {
        static_cast<std::vector<pappl_printer_t*>*>(data)->push_back(printer);
      },
      &printers);
  std::vector<PrinterChoice> choices;
  for (pappl_printer_t* printer : printers) choices.push_back(ChoiceOf(printer));
  return choices;
}

const PrinterChoice* FindChoice(const std::vector<PrinterChoice>& printers, std::string_view name) {
  for (const PrinterChoice& choice : printers) {
    if (choice.name == name) return &choice;
  }
  return nullptr;
}

const PrinterChoice* DefaultChoice(pappl_client_t* client,
                                   const std::vector<PrinterChoice>& printers) {
  const int id = papplSystemGetDefaultPrinterID(papplClientGetSystem(client));
  for (const PrinterChoice& choice : printers) {
    if (papplPrinterGetID(choice.printer) == id) return &choice;
  }
  return &printers.front();
}

}  // namespace keldo
