/*
 * Finds aborted jobs that carry no message and tells the user why they ended. A timer walks the
 * system's printers and their completed jobs, and MessageOfEndedJob picks the text from the job's
 * format and from whether it is in the list of interrupted jobs. The printer's name passes from
 * one callback to the next through printer_, because the job callback receives just the job and
 * the object.
 */
#include "printer_app/ended_jobs.h"

#include <algorithm>
#include <array>

#include "printer_app/content_type.h"
#include "printer_app/print_job.h"

namespace keldo {
namespace {

// Formats whose jobs keldo reads: a job of one of them that ended without a message was given
// none by its own choice (a cancel, PAPPL's own end).
constexpr std::array<std::string_view, 5> kReadFormats = {kKeldoDataFormat, kTextFormat, kCsvFormat,
                                                          kRawFormat, "application/octet-stream"};

struct FormatName {
  std::string_view format;
  std::string_view name;
};
constexpr FormatName kFormatNames[] = {
    {"application/pdf", "PDF documents"},
    {"application/postscript", "PostScript documents"},
    {"image/urf", "raster pictures"},
    {"image/pwg-raster", "raster pictures"},
};

constexpr std::string_view kInterruptedMessage =
    "the server ended while this job was printing, so it did not end here: how much of it reached "
    "the printer is not known; send it again";

}  // namespace

// An interruption outranks the format, since it explains the end of a job of any format. For
// "application/pdf" the text speaks of PDF documents; a format missing from the table, such as
// "image/gif", gives "image/gif documents".
std::string MessageOfEndedJob(std::string_view format, bool interrupted) {
  if (interrupted) return std::string(kInterruptedMessage);
  if (std::find(kReadFormats.begin(), kReadFormats.end(), format) != kReadFormats.end()) return "";
  std::string name = std::string(format) + " documents";
  for (const FormatName& known : kFormatNames) {
    if (known.format == format) name = known.name;
  }
  return "keldo prints barcodes from data, not " + name + ": " KELDO_SEND_INSTEAD;
}

void EndedJobMessages::Watch(pappl_system_t* system) {
  // Starts at once and repeats at an interval of one second.
  papplSystemAddTimerCallback(system, 0, 1, Look, this);
}

bool EndedJobMessages::Look(pappl_system_t* system, void* self) {
  papplSystemIteratePrinters(system, LookAtPrinter, self);
  // True keeps the timer running; false would end it after the first look.
  return true;
}

void EndedJobMessages::LookAtPrinter(pappl_printer_t* printer, void* self) {
  auto* messages = static_cast<EndedJobMessages*>(self);
  // Borrowed from the printer and set anew before its jobs are walked, so LookAtJob always sees
  // the name of the printer it is called for.
  messages->printer_ = papplPrinterGetName(printer);
  // From the first job on, with 0 for no limit on their number.
  papplPrinterIterateCompletedJobs(printer, LookAtJob, self, 1, 0);
}

void EndedJobMessages::LookAtJob(pappl_job_t* job, void* self) {
  if (papplJobGetState(job) != IPP_JSTATE_ABORTED) return;
  const char* message = papplJobGetMessage(job);
  // Keeps a message given while the job ran, and also makes the next look pass over jobs that were
  // given theirs here, so that each is logged once.
  if (message != nullptr && *message != '\0') return;
  const auto* messages = static_cast<const EndedJobMessages*>(self);
  // Both parts are needed to tell jobs apart, as another printer may have a job of the same
  // number.
  const InterruptedJob key{messages->printer_ != nullptr ? messages->printer_ : "",
                           papplJobGetID(job)};
  const bool interrupted = std::find(messages->interrupted_.begin(), messages->interrupted_.end(),
                                     key) != messages->interrupted_.end();
  const char* format = papplJobGetFormat(job);
  const std::string text = MessageOfEndedJob(format != nullptr ? format : "", interrupted);
  if (text.empty()) return;
  papplLogJob(job, interrupted ? PAPPL_LOGLEVEL_WARN : PAPPL_LOGLEVEL_ERROR, "%s", text.c_str());
  papplJobSetMessage(job, "%s", text.c_str());
}

}  // namespace keldo
