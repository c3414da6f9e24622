/*
 * Prints the server's jobs by starting this same program again as a child for each one. The
 * callbacks at the end choose a kind of job and lead to PrintJob, directly or through
 * PrintFiltered, which first makes the job's options. PrintJob gathers destination, switches and
 * settings into a command, runs it, and turns the child's messages and status into the job's log,
 * message and result. Whatever cannot be printed ends in Refuse, so the user sees a reason.
 */
#include "printer_app/print_job.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cups/filter_options.h"
#include "cups/job_run.h"
#include "printer_app/content_type.h"
#include "printer_app/destination.h"
#include "printer_app/job_child.h"
#include "printer_app/job_process.h"
#include "printer_app/media_settings.h"
#include "printer_app/printer_options.h"
#include "printer_app/web_job_options.h"

namespace keldo {
namespace {

// The program itself, as the kernel knows it: a job's child is the same build as its server.
constexpr const char* kSelf = "/proc/self/exe";

// Each kind has a word in KindArgument that must be one JobChildMain knows; a new kind has to be
// added in both places.
enum class JobKind { kData, kText, kCsv, kRaw };

const char* KindArgument(JobKind kind) {
  switch (kind) {
    case JobKind::kData: return "data";
    case JobKind::kText: return "text";
    case JobKind::kCsv: return "csv";
    case JobKind::kRaw: return "raw";
  }
  return "data";
}

// Any driver but keldo-escp, and a printer without a driver name, counts as PC-PR.
QueueCommandSet CommandSetOf(pappl_printer_t* printer) {
  const char* driver = papplPrinterGetDriverName(printer);
  return driver != nullptr && std::string_view(driver) == "keldo-escp" ? QueueCommandSet::kEscp
                                                                       : QueueCommandSet::kPcpr;
}

// The keldo encoding of an IPP charset; empty when keldo reads none such.
std::string EncodingOfCharset(std::string_view charset) {
  // ASCII text is valid UTF-8 as it stands, so both share an encoding. The comparison is exact, in
  // lower case.
  if (charset == "utf-8" || charset == "us-ascii") return "UTF-8";
  if (charset == "shift_jis" || charset == "windows-31j" || charset == "cp932") return "CP932";
  if (charset == "euc-jp") return "EUC-JP";
  return "";
}

// A job that names no document charset, or gives it no value, is taken as utf-8.
std::string JobCharset(pappl_job_t* job) {
  ipp_attribute_t* charset = papplJobGetAttribute(job, "document-charset");
  const char* value = charset != nullptr ? ippGetString(charset, 0, nullptr) : nullptr;
  return value != nullptr ? value : "utf-8";
}

// Returns false so that callers can end the job with a single return. The message goes through
// "%s" because it may hold a percent sign, from a device URI for example, that must not be read as
// a format.
bool Refuse(pappl_job_t* job, const std::string& message) {
  papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", message.c_str());
  papplJobSetMessage(job, "%s", message.c_str());
  return false;
}

// The printer's defaults of keldo's options, by option name.
std::vector<JobValue> PrinterDefaultsOf(pappl_printer_t* printer) {
  std::vector<JobValue> defaults;
  ipp_t* attributes = papplPrinterGetDriverAttributes(printer);
  if (attributes == nullptr) return defaults;
  for (const PrinterOption& option : kPrinterOptions) {
    // The default of keldo-margin is looked up as keldo-margin-default, but stored under the
    // option's plain name so that it compares with the job's own values. IPP_TAG_ZERO accepts any
    // value type, and ippAttributeString turns whichever it is into text.
    const std::string name = std::string(option.name) + "-default";
    ipp_attribute_t* attribute = ippFindAttribute(attributes, name.c_str(), IPP_TAG_ZERO);
    if (attribute == nullptr) continue;
    char value[1024];
    ippAttributeString(attribute, value, sizeof value);
    defaults.push_back({std::string(option.name), value});
  }
  // The attributes belong to this function, so they are freed once the values have been copied
  // out.
  ippDelete(attributes);
  return defaults;
}

// keldo's switches and settings for the job's options (its own or the printer's defaults).
JobSwitches SwitchesOfJob(pappl_job_t* job, pappl_pr_options_t* options, JobKind kind) {
  // Values are collected in order: the job's vendor options, then those of the web form found by
  // the job's file name, then the printer's defaults. The defaults must come last, because
  // PrinterDefaultsFor is given the values collected so far.
  std::vector<JobValue> values;
  for (int i = 0; i < options->num_vendor; ++i) {
    values.push_back({options->vendor[i].name, options->vendor[i].value});
  }
  AddWebJobValues(papplGetTempDir(), papplJobGetFilename(job), values);
  for (JobValue& value : PrinterDefaultsFor(values, PrinterDefaultsOf(papplJobGetPrinter(job)))) {
    values.push_back(std::move(value));
  }
  std::vector<std::string> warnings;
  const std::vector<OptionValue> driver_values =
      DriverValuesOf(values, warnings, kind == JobKind::kCsv);
  JobSwitches switches =
      SwitchesOf(CommandSetOf(papplJobGetPrinter(job)), driver_values, driver_values);
  // Joined to the warnings of SwitchesOf, so that PrintJob logs both sets in one loop.
  for (const std::string& warning : warnings) switches.warnings.push_back(warning);
  return switches;
}

// Where the child's standard error lines go: warnings to the job's log, the first error line
// (the Japanese message of the report) to the job's state message as well.
class ChildMessages {
 public:
  explicit ChildMessages(pappl_job_t* job) : job_(job) {}
  // The 7 and 9 characters removed are the lengths of the two prefixes. The length is passed to
  // the log with the text, since a string view need not end in a null. Lines with neither prefix
  // are logged as information and empty ones dropped.
  void Take(std::string_view line) {
    if (line.starts_with("ERROR: ")) {
      line.remove_prefix(7);
      papplLogJob(job_, PAPPL_LOGLEVEL_ERROR, "%.*s", static_cast<int>(line.size()), line.data());
      // Later error lines reach only the log, so they do not replace the first message.
      if (!have_message_)
        papplJobSetMessage(job_, "%.*s", static_cast<int>(line.size()), line.data());
      have_message_ = true;
    } else if (line.starts_with("WARNING: ")) {
      line.remove_prefix(9);
      papplLogJob(job_, PAPPL_LOGLEVEL_WARN, "%.*s", static_cast<int>(line.size()), line.data());
    } else if (!line.empty()) {
      papplLogJob(job_, PAPPL_LOGLEVEL_INFO, "%.*s", static_cast<int>(line.size()), line.data());
    }
  }
  // Tells PrintJob whether the child gave a reason of its own for a failure.
  bool have_message() const { return have_message_; }

 private:
  pappl_job_t* job_;
  bool have_message_ = false;
};

// Returns true only when the child ended with status 0. The checks that can refuse a job come
// before the child is started, so a refused job sends nothing to the printer.
bool PrintJob(pappl_job_t* job, pappl_pr_options_t* options, JobKind kind) {
  pappl_printer_t* printer = papplJobGetPrinter(job);
  const char* uri = papplPrinterGetDeviceURI(printer);
  const std::optional<std::string> destination = DestinationOf(uri != nullptr ? uri : "");
  if (!destination) {
    return Refuse(job, std::string("the printer's device ") + (uri != nullptr ? uri : "(none)") +
                           " is not one keldo prints to: socket://HOST[:PORT], or a printer "
                           "device file /dev/usb/lpN or /dev/lpN");
  }
  JobSwitches switches = SwitchesOfJob(job, options, kind);
  for (const std::string& warning : switches.warnings) {
    papplLogJob(job, PAPPL_LOGLEVEL_WARN, "%s", warning.c_str());
  }
  ChildCommand command;
  // The order is the one JobChildMain reads by position: the kind is argv[2], the name argv[6],
  // and switches start at argv[7]. For job 42 with copies left at 0, the copies argument is "1"
  // and the name "job-42".
  command.arguments = {kSelf,
                       kJobChildArgument,
                       KindArgument(kind),
                       *destination,
                       std::to_string(options->copies > 0 ? options->copies : 1),
                       papplJobGetFilename(job),
                       "job-" + std::to_string(papplJobGetID(job))};
  // Raw bytes are sent as they are, so they get neither switches nor settings, though warnings
  // about their options were still logged above.
  if (kind != JobKind::kRaw) {
    command.arguments.insert(command.arguments.end(), switches.switches.begin(),
                             switches.switches.end());
    command.settings = switches.settings;
    for (auto& setting : MediaSettingsOf(options->media.size_name, options->media.size_length,
                                         options->media.type)) {
      command.settings.push_back(std::move(setting));
    }
  }
  // Tested only now, when the job's options and the printer's defaults have both been turned into
  // settings: a column from either is enough.
  if (kind == JobKind::kCsv &&
      std::none_of(command.settings.begin(), command.settings.end(),
                   [](const auto& setting) { return setting.first == "KELDO_CSV_COLUMN"; })) {
    // A CSV document has no parameter lines: without its column it would be read as a data file.
    return Refuse(job,
                  "a CSV document needs the column of its data: keldo-csv-column=N (from 1) or "
                  "keldo-csv-column=NAME (a name in its header row)");
  }
  // Only lists and CSV documents follow the job's charset. A data file keeps the encoding that its
  // options or the printer's defaults gave.
  if (kind == JobKind::kText || kind == JobKind::kCsv) {
    const std::string charset = JobCharset(job);
    const std::string encoding = EncodingOfCharset(charset);
    if (encoding.empty()) {
      return Refuse(
          job, (kind == JobKind::kCsv ? "the CSV document's charset " : "the list's charset ") +
                   charset + " is not read: send it as utf-8, shift_jis or euc-jp");
    }
    // The list's own charset, whatever the printer's default for data files.
    std::erase_if(command.settings,
                  [](const auto& setting) { return setting.first == "KELDO_DATA_ENCODING"; });
    // Added after any earlier setting of this name was removed, so the child's environment holds
    // it just once.
    command.settings.emplace_back("KELDO_DATA_ENCODING", encoding);
  }
  // Must outlive RunChild, whose line callback refers to it.
  ChildMessages messages(job);
  const ChildEnd end =
      RunChild(command, {[&messages](const std::string& line) { messages.Take(line); },
                         [job] { return papplJobIsCanceled(job); }});
  // The order of these tests matters. A negative status means that no child ran. Status 0 counts
  // as printed even if a cancel came too late to stop it. A cancelled child, with 143 after
  // SIGTERM for instance, returns before the fallback message, so a cancel is not shown as a
  // failure.
  if (end.status < 0) return Refuse(job, "the job could not be started: " + end.failure);
  if (end.status == 0) return true;
  if (end.cancelled) return false;  // PAPPL marks the job canceled
  // Covers a child that ended without an ERROR line: one killed by signal 9 gives "status 137".
  if (!messages.have_message()) {
    Refuse(job, "keldo ended the job with status " + std::to_string(end.status));
  }
  return false;
}

// The options of a job that comes through a filter, as the driver's own format gets them.
class JobOptions {
 public:
  // Owns the options from creation to the end of the scope; copying is deleted so that they are
  // not freed twice. They may be null, which PrintFiltered checks before use.
  explicit JobOptions(pappl_job_t* job) : options_(papplJobCreatePrintOptions(job, 0, false)) {}
  ~JobOptions() { papplJobDeletePrintOptions(options_); }
  JobOptions(const JobOptions&) = delete;
  JobOptions& operator=(const JobOptions&) = delete;
  pappl_pr_options_t* get() const { return options_; }

 private:
  pappl_pr_options_t* options_;
};

// Judges the content by at most the first kTypedHead bytes. A file that cannot be opened counts as
// holding no separator, and so goes on as a plain text list.
bool HoldsSeparator(const char* path) {
  std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) return false;
  std::string head(kTypedHead, '\0');
  // Cut to the bytes really read, so that a shorter file is not judged with null bytes behind its
  // text.
  head.resize(std::fread(head.data(), 1, head.size(), file));
  std::fclose(file);
  const char* format = FormatOfContent(head);
  return format != nullptr && std::string_view(format) == kKeldoDataFormat;
}

// Counts the whole job as one impression, whatever its length or copies, and marks it completed
// only after the child succeeded.
bool PrintFiltered(pappl_job_t* job, JobKind kind) {
  papplJobSetImpressions(job, 1);
  const JobOptions options(job);
  if (options.get() == nullptr) return Refuse(job, "the job's options could not be read");
  const bool printed = PrintJob(job, options.get(), kind);
  if (printed) papplJobSetImpressionsCompleted(job, 1);
  return printed;
}

}  // namespace

// Uses the options it is given instead of making its own. The device is left unused here, as in
// the other print callbacks, because the child opens the destination itself.
bool PrintDataFile(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*) {
  return PrintJob(job, options, JobKind::kData);
}

bool PrintTextList(pappl_job_t* job, pappl_device_t*, void*) {
  // A CUPS client that does not know keldo's MIME type sends a data file as text: its parameter
  // lines and separator would print as barcodes.
  if (HoldsSeparator(papplJobGetFilename(job))) {
    papplLogJob(job, PAPPL_LOGLEVEL_WARN,
                "the text holds a keldo data file's separator: printed as a data file");
    return PrintFiltered(job, JobKind::kData);
  }
  return PrintFiltered(job, JobKind::kText);
}

bool PrintCsvList(pappl_job_t* job, pappl_device_t*, void*) {
  return PrintFiltered(job, JobKind::kCsv);
}

bool PrintRawBytes(pappl_job_t* job, pappl_device_t*, void*) {
  return PrintFiltered(job, JobKind::kRaw);
}

// The data is the refusal's text as a C string; it must not be null, since a std::string is made
// from it.
bool RefuseFormat(pappl_job_t* job, pappl_device_t*, void* data) {
  return Refuse(job, static_cast<const char*>(data));
}

// Fails the raster job at its start, with a message that says what to send instead.
bool RefuseRaster(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
  return Refuse(job, std::string("keldo prints barcodes from data, not raster pictures: ") +
                         KELDO_SEND_INSTEAD);
}

// Sets no message, as RefuseRaster already gives the reason; the line callback below does the
// same.
bool RefuseRasterPage(pappl_job_t*, pappl_pr_options_t*, pappl_device_t*, unsigned) {
  return false;
}

bool RefuseRasterLine(pappl_job_t*, pappl_pr_options_t*, pappl_device_t*, unsigned,
                      const unsigned char*) {
  return false;
}

}  // namespace keldo
