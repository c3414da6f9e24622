/*
 * Registers the print page and the jobs page with PAPPL's web interface, links both from its
 * navigation and supplies Japanese labels for the links.
 */
#include "printer_app/web_page.h"

#include "printer_app/web_jobs_page.h"
#include "printer_app/web_print_page.h"

namespace keldo {
namespace {

constexpr const char* kJobsLabel = "Barcode jobs";
// PAPPL looks a label up by its English text, so a key must equal its link's label exactly, as the
// second equals kJobsLabel.
constexpr const char* kJapaneseLabels =
    "\"Print barcodes\" = \"バーコード印刷\";\n\"Barcode jobs\" = \"バーコードのジョブ\";\n";

}  // namespace

void AddKeldoWebPages(pappl_system_t* system) {
  papplSystemAddResourceCallback(system, kPrintPagePath, "text/html", PrintPage, nullptr);
  papplSystemAddResourceCallback(system, kJobsPagePath, "text/html", JobsPage, nullptr);
  papplSystemAddLink(system, kJobName, kPrintPagePath, PAPPL_LOPTIONS_NAVIGATION);
  papplSystemAddLink(system, kJobsLabel, kJobsPagePath, PAPPL_LOPTIONS_NAVIGATION);
  papplSystemAddStringsData(system, "/keldo-web-ja.strings", "ja", kJapaneseLabels);
}

}  // namespace keldo
