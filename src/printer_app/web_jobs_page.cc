/*
 * Answers the request for the job list with one HTML table, gathered afresh from PAPPL each time.
 * The jobs of the printers are first copied into rows, and only then is the response begun,
 * because the reload interval in the page's header depends on whether some row is still
 * unfinished. Names and messages are written through Html::Text, while markup and numbers are
 * streamed as they are.
 */
#include "printer_app/web_jobs_page.h"

#include <string>
#include <string_view>
#include <vector>

#include "printer_app/web_client.h"
#include "printer_app/web_language.h"
#include "printer_app/web_printers.h"

namespace keldo {
namespace {

// The jobs page reloads itself this often while a job is still to end.
constexpr int kJobsRefreshSeconds = 5;

// One row of the jobs page.
struct JobRow {
  int printer_id = 0;
  int id = 0;  // the printer's own numbering
  std::string printer;
  std::string name;
  ipp_jstate_t state = IPP_JSTATE_PENDING;
  std::string message;
};

// The return after the switch serves a value outside the enumerators, which is shown as pending.
std::string_view StateText(const PageTexts& texts, ipp_jstate_t state) {
  switch (state) {
    case IPP_JSTATE_PENDING: return texts.state_pending;
    case IPP_JSTATE_HELD: return texts.state_held;
    case IPP_JSTATE_PROCESSING: return texts.state_processing;
    case IPP_JSTATE_STOPPED: return texts.state_stopped;
    case IPP_JSTATE_CANCELED: return texts.state_canceled;
    case IPP_JSTATE_ABORTED: return texts.state_aborted;
    case IPP_JSTATE_COMPLETED: return texts.state_completed;
  }
  return texts.state_pending;
}

// PAPPL takes a plain function and one void pointer, so the lambda captures nothing and reaches
// the printer and the row list through Gathering, which need only live for the duration of the
// call.
std::vector<JobRow> JobRowsOf(const std::vector<PrinterChoice>& printers) {
  struct Gathering {
    const PrinterChoice* printer;
    std::vector<JobRow>* rows;
  };
  std::vector<JobRow> rows;
  for (const PrinterChoice& printer : printers) {
    Gathering gathering{&printer, &rows};
    // Starts at the first job; the limit of 0 means no limit to PAPPL.
    papplPrinterIterateAllJobs(
        printer.printer,
        [](pappl_job_t* job, void* data) {
          const auto& into = *static_cast<Gathering*>(data);
          // A null here must not reach std::string, so it becomes an empty text.
          const char* name = papplJobGetName(job);
          const char* message = papplJobGetMessage(job);
          into.rows->push_back({papplPrinterGetID(into.printer->printer), papplJobGetID(job),
                                into.printer->name, name != nullptr ? name : "",
                                papplJobGetState(job), message != nullptr ? message : ""});
        },
        &gathering, 1, 0);
  }
  return rows;
}

}  // namespace

bool JobsPage(pappl_client_t* client, void*) {
  const PageTexts& texts = TextsOfClient(client);
  const std::vector<JobRow> rows = JobRowsOf(PrintersOf(papplClientGetSystem(client)));
  bool active = false;
  // IPP numbers the states from pending (3) to stopped (6), then canceled (7), aborted (8) and
  // completed (9). A stopped job therefore still counts as active and keeps the page reloading.
  for (const JobRow& row : rows) active = active || row.state < IPP_JSTATE_CANCELED;
  papplClientRespond(client, HTTP_STATUS_OK, nullptr, "text/html", 0, 0);
  // An interval of 0 means no reload, so the page rests once its jobs have ended.
  papplClientHTMLHeader(client, std::string(texts.jobs_title).c_str(),
                        active ? kJobsRefreshSeconds : 0);
  Html html(client);
  html << "<div class=\"content\"><div class=\"row\"><div class=\"col-12\" lang=\""
       << texts.language_tag << "\">\n<h1 class=\"title\">";
  html.Text(texts.jobs_title) << "</h1>\n";
  if (rows.empty()) {
    html << "<p id=\"keldo-no-jobs\">";
    html.Text(texts.jobs_none) << "</p>\n";
  } else {
    html << "<table class=\"list\" id=\"keldo-jobs\"><thead><tr>";
    for (const std::string_view heading :
         {texts.job_id, texts.job_printer, texts.job_name, texts.job_state, texts.job_message}) {
      html << "<th>";
      html.Text(heading) << "</th>";
    }
    html << "</tr></thead><tbody>\n";
    for (const JobRow& row : rows) {
      // Job numbers may repeat between printers, so the id joins both: job 3 of printer 2 is
      // keldo-job-2-3.
      html << "<tr id=\"keldo-job-" << std::to_string(row.printer_id) << "-"
           << std::to_string(row.id) << "\" data-printer=\"";
      html.Text(row.printer) << "\" data-job=\"" << std::to_string(row.id) << "\"><td>"
                             << std::to_string(row.id) << "</td><td>";
      html.Text(row.printer) << "</td><td>";
      html.Text(row.name) << "</td><td class=\"keldo-job-state\">";
      html.Text(StateText(texts, row.state)) << "</td><td class=\"keldo-job-message\">";
      html.Text(row.message) << "</td></tr>\n";
    }
    html << "</tbody></table>\n";
  }
  html << "</div></div></div>\n";
  papplClientHTMLFooter(client);
  return true;
}

}  // namespace keldo
