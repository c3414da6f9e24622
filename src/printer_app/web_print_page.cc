/*
 * Serves the form that prints or previews barcodes. A GET shows the form for the printer named in
 * the query. A POST is checked in order: size, session token, printer, options, data; then it is
 * either previewed or made into a job. What is found out on the way gathers in a PageState, from
 * which WritePrintPage draws the whole page, so a refused form comes back with its entries. Only a
 * created job skips that, as a redirect has already been sent.
 */
#include "printer_app/web_print_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cups/filter_options.h"
#include "printer_app/content_type.h"
#include "printer_app/printer_options.h"
#include "printer_app/web_client.h"
#include "printer_app/web_form.h"
#include "printer_app/web_html.h"
#include "printer_app/web_job_options.h"
#include "printer_app/web_language.h"
#include "printer_app/web_page.h"
#include "printer_app/web_preview.h"
#include "printer_app/web_printers.h"

namespace keldo {
namespace {

// What the page shows besides its form.
struct PageState {
  http_status_t status = HTTP_STATUS_OK;
  // Empty or unknown makes WriteForm fall back to a default printer.
  std::string printer;
  std::string data;
  // Either "auto", where the content decides, or "csv", which the user must choose.
  std::string format = "auto";
  std::map<std::string, std::string, std::less<>> values;  // the options as posted
  std::vector<std::string> messages;                       // what was refused, and why
  std::vector<std::string> notes;
  std::optional<PreviewResult> preview;
  // Once true, PrintPage must write nothing more to this client.
  bool responded = false;  // a redirect was sent
};

// Draws a text field, a number field or a list, depending on the option's kind and choices. The
// control carries the option's own name, which is how HandlePost finds the value again.
void WriteOption(Html& html, pappl_client_t* client, const PrinterOption& option,
                 const std::string& value) {
  const std::string name(option.name);
  html << "<tr><th><label for=\"" << name << "\">";
  html.Text(Localized(client, name, option.label)) << ":</label></th><td>";
  if (option.Kind() == OptionKind::kText) {
    // Empty: not given (a CSV column or count is asked for only by CSV documents).
    html << "<input type=\"text\" name=\"" << name << "\" id=\"" << name << "\" value=\"";
    html.Text(value) << "\">";
  } else if (option.choices.empty()) {
    // The limits and the required mark only help in the browser; a posted value is still judged by
    // OptionsOfForm.
    html << "<input type=\"number\" name=\"" << name << "\" id=\"" << name << "\" min=\""
         << std::to_string(option.lower) << "\" max=\"" << std::to_string(option.upper)
         << "\" value=\"";
    html.Text(value) << "\" required>";
  } else {
    html << "<select name=\"" << name << "\" id=\"" << name << "\">";
    for (const KeywordChoice& choice : option.choices) {
      const std::string keyword(choice.keyword);
      // When no keyword equals the value, none is marked and the browser shows the first.
      html << "<option value=\"" << keyword << "\"" << (keyword == value ? " selected" : "") << ">";
      html.Text(Localized(client, name + "." + keyword, keyword)) << "</option>";
    }
    html << "</select>";
  }
  html << "</td></tr>\n";
}

// The chosen printer must be an element of the list and not a copy, since it is recognised by its
// address. The other printers are links that load the page anew, because each printer has its own
// options and defaults; text typed before following one is not carried along.
void WritePrinterChoice(Html& html, const PageTexts& texts,
                        const std::vector<PrinterChoice>& printers, const PrinterChoice& chosen) {
  html << "<tr><th>";
  html.Text(texts.printer) << ":</th><td id=\"keldo-printers\">";
  for (const PrinterChoice& choice : printers) {
    if (&choice == &chosen) {
      html << "<strong id=\"keldo-printer\">";
      html.Text(choice.name) << "</strong> ";
    } else {
      html << "<a class=\"btn\" href=\"" << kPrintPagePath << "?printer=";
      html.Text(UrlEncoded(choice.name)) << "\">";
      html.Text(choice.name) << "</a> ";
    }
  }
  // The choice is not a form control, so this hidden field takes the printer's name into the post.
  html << "<input type=\"hidden\" name=\"printer\" value=\"";
  html.Text(chosen.name) << "\"></td></tr>\n";
}

// Needs at least one printer, as the chosen one is used without a test for null; WritePrintPage
// sees to that.
void WriteForm(Html& html, pappl_client_t* client, const PageTexts& texts,
               const std::vector<PrinterChoice>& printers, const PageState& state) {
  const PrinterChoice* chosen = FindChoice(printers, state.printer);
  if (chosen == nullptr) chosen = DefaultChoice(client, printers);
  // The true asks for a multipart form, without which a browser would send a file's name and not
  // its content. PAPPL also adds the session token that the post is checked for.
  papplClientHTMLStartForm(client, kPrintPagePath, true);
  html << "<table class=\"form\"><tbody>\n";
  WritePrinterChoice(html, texts, printers, *chosen);
  html << "<tr><th><label for=\"keldo-data\">";
  html.Text(texts.data) << ":</label></th><td>"
                        << "<textarea name=\"data\" id=\"keldo-data\" rows=\"10\" cols=\"60\">\n";
  // HTML drops one line break straight after the textarea tag. The one written above is there to
  // be dropped, so data that begin with an empty line keep it.
  html.Text(state.data) << "</textarea><br><small>";
  html.Text(texts.data_hint) << "</small></td></tr>\n<tr><th><label for=\"keldo-file\">";
  html.Text(texts.file)
      << ":</label></th><td><input type=\"file\" name=\"file\" id=\"keldo-file\"> "
      << "<select name=\"format\" id=\"keldo-format\">"
      << "<option value=\"auto\">data / list</option><option value=\"csv\""
      << (state.format == "csv" ? " selected" : "") << ">CSV</option>"
      << "</select><br><small>";
  html.Text(texts.file_hint) << "</small></td></tr>\n<tr><th colspan=\"2\">";
  html.Text(texts.options) << "</th></tr>\n";
  for (const PrinterOption& option : kPrinterOptions) {
    const std::string name(option.name);
    // An option the printer does not offer is left out of the form.
    if (std::find(chosen->offered.begin(), chosen->offered.end(), name) == chosen->offered.end()) {
      continue;
    }
    const auto posted = state.values.find(name);
    const auto fallback = chosen->defaults.find(name);
    // What was posted comes first, even if it was refused, so the user can correct it; then the
    // printer's default; without either, PreselectedValue decides from the option alone.
    const std::string value =
        posted != state.values.end()
            ? posted->second
            : PreselectedValue(option, fallback != chosen->defaults.end()
                                           ? std::optional<std::string>(fallback->second)
                                           : std::nullopt);
    WriteOption(html, client, option, value);
  }
  // Both buttons are named action, and the browser sends the value of the one pressed.
  html << "<tr><th></th><td><button type=\"submit\" name=\"action\" value=\"preview\" "
          "id=\"keldo-preview\">";
  html.Text(texts.preview) << "</button> <button type=\"submit\" name=\"action\" value=\"print\" "
                              "id=\"keldo-print\">";
  html.Text(texts.print) << "</button></td></tr>\n</tbody></table></form>\n";
}

void WriteList(Html& html, const char* id, const std::vector<std::string>& lines) {
  html << "<ul id=\"" << id << "\">";
  for (const std::string& line : lines) {
    html << "<li>";
    html.Text(line) << "</li>";
  }
  html << "</ul>\n";
}

// Shows keldo's errors and warnings first, then what the decoding found. The second part depends
// on decoded, so a failed run still shows its messages.
void WritePreview(Html& html, const PageTexts& texts, const PreviewResult& preview) {
  if (!preview.errors.empty() || preview.run_status != 0) {
    html << "<div class=\"banner\" id=\"keldo-error\">";
    html.Text(texts.error) << ": ";
    // A run may fail without reporting a line; then its exit status is the message. Of three
    // errors the first goes in the banner and two in the list below.
    html.Text(preview.errors.empty() ? Filled(texts.keldo_ended, std::to_string(preview.run_status))
                                     : preview.errors.front())
        << "</div>\n";
    if (preview.errors.size() > 1) {
      WriteList(html, "keldo-error-details",
                std::vector<std::string>(preview.errors.begin() + 1, preview.errors.end()));
    }
  }
  if (!preview.warnings.empty()) {
    html << "<h3>";
    html.Text(texts.warnings) << "</h3>\n";
    WriteList(html, "keldo-warnings", preview.warnings);
  }
  if (!preview.decoded) return;
  html << "<p id=\"keldo-read-back\">";
  switch (preview.decode_status) {
    case 0: html.Text(Filled(texts.read_back, std::to_string(preview.readings.size()))); break;
    case 1: html.Text(texts.read_nothing); break;
    case 3: html.Text(texts.decoders_disagree); break;
    default: html.Text(Filled(texts.preview_failed, std::to_string(preview.decode_status)));
  }
  html << "</p>\n";
  // Listed whatever the status was, so that on a disagreement the user can still see what was
  // read.
  if (!preview.readings.empty()) {
    html << "<ol id=\"keldo-readings\">";
    for (const std::string& reading : preview.readings) {
      html << "<li>";
      html.Text(reading) << "</li>";
    }
    html << "</ol>\n";
  }
  int number = 0;
  for (const std::string& page : preview.pages) {
    ++number;
    // The image is put into the page itself, since the files are already removed when the page is
    // written and no address could serve them.
    html << "<p><img class=\"keldo-page\" style=\"max-width:100%;border:1px solid #888\" alt=\"";
    html.Text(Filled(texts.page_image, std::to_string(number)))
        << "\" src=\"data:image/png;base64," << Base64Of(page) << "\"></p>\n";
  }
  if (preview.more_pages > 0) {
    html << "<p>";
    html.Text(Filled(texts.more_pages, std::to_string(preview.more_pages))) << "</p>\n";
  }
}

// The order is fixed: status and HTTP header, PAPPL's page header, the content, the footer. The
// status comes from the state, so HandlePost must have finished before this begins.
void WritePrintPage(pappl_client_t* client, const PageTexts& texts,
                    const std::vector<PrinterChoice>& printers, const PageState& state) {
  papplClientRespond(client, state.status, nullptr, "text/html", 0, 0);
  papplClientHTMLHeader(client, std::string(texts.title).c_str(), 0);
  Html html(client);
  html << "<div class=\"content\"><div class=\"row\"><div class=\"col-12\" lang=\""
       << texts.language_tag << "\">\n<h1 class=\"title\">";
  html.Text(texts.title) << "</h1>\n<p>";
  html.Text(texts.intro) << "</p>\n";
  for (const std::string& message : state.messages) {
    html << "<div class=\"banner keldo-message\">";
    html.Text(message) << "</div>\n";
  }
  if (printers.empty()) {
    html << "<p id=\"keldo-no-printer\">";
    html.Text(texts.no_printer) << "</p>\n";
  } else {
    WriteForm(html, client, texts, printers, state);
  }
  // A note alone also opens this part: a CSV file has no preview, only the note that says so.
  if (state.preview || !state.notes.empty()) {
    html << "<div id=\"keldo-preview-result\"><h2 class=\"title\">";
    html.Text(texts.preview_heading) << "</h2>\n";
    for (const std::string& note : state.notes) {
      html << "<p class=\"keldo-note\">";
      html.Text(note) << "</p>\n";
    }
    if (state.preview) WritePreview(html, texts, *state.preview);
    html << "</div>\n";
  }
  html << "</div></div></div>\n";
  papplClientHTMLFooter(client);
}

// Shifting by 20 divides by 1048576 and drops the remainder: 5242880 gives "5 MiB". A limit that
// is not a whole number of MiB would be shown too low.
std::string LimitText(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// A file's field holds the path of the file PAPPL saved the upload to, in its directory for
// temporary files; any other path (a field posted as text) is not read.
bool IsUpload(const std::string& path) {
  const std::string directory = std::string(papplGetTempDir()) + "/";
  // The slash is part of the directory here, so a neighbour with a longer name does not match.
  // With /tmp, "/tmp/abc" goes on to the next checks, while "/tmp/a/b" is refused for its second
  // slash.
  if (!path.starts_with(directory) || path.find('/', directory.size()) != std::string::npos ||
      path.compare(directory.size(), 5, "keldo") == 0) {  // the page's own files are not uploads
    return false;
  }
  struct stat status {};
  // lstat looks at the entry itself, so a symbolic link is not a regular file here, whatever it
  // points to. The owner must be the user the server runs as, who also owns what PAPPL saves.
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         status.st_uid == ::geteuid();
}

std::optional<std::string> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The flush comes before the test because a full disk may show only when the buffer is written. A
// file that could not be opened also ends in false, as the write then does nothing.
bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

// The data of a posted form, and how a job takes them.
struct PostedData {
  std::string bytes;
  std::string kind;  // "data", "text" or "csv"
  // The document format of a job: a constant, as PAPPL keeps the pointer it is given.
  const char* format = kTextFormat;
};

// Needs state.data and state.format to be filled in already. On nullopt a message has been added
// to the state, so the caller has only to set the status.
std::optional<PostedData> DataOf(const FormFields& form, const PageTexts& texts, PageState& state) {
  const std::string file = FieldOf(form, "file");
  const bool uploaded = IsUpload(file);
  // Line breaks alone do not count as typed, so an emptied text area does not clash with a chosen
  // file. Spaces do count.
  const bool typed = state.data.find_first_not_of("\r\n") != std::string::npos;
  // Equal means both or neither, and typed then tells which of the two it was.
  if (typed == uploaded) {
    state.messages.emplace_back(typed ? texts.both_data : texts.no_data);
    return std::nullopt;
  }
  PostedData data;
  if (typed) {
    data = {state.data, "text", kTextFormat};
  } else {
    // A file that cannot be read is treated as an empty one.
    data.bytes = FileBytes(file).value_or("");
    if (state.format == "csv") {
      data.kind = "csv";
      data.format = "text/csv";
    } else {
      // Only the first kTypedHead bytes are looked at; null means the content is neither of the
      // two kinds.
      const char* format = FormatOfContent(std::string_view(data.bytes).substr(0, kTypedHead));
      if (format == nullptr) {
        state.messages.emplace_back(texts.not_data);
        return std::nullopt;
      }
      data.format = format;
      data.kind = std::string_view(format) == kKeldoDataFormat ? "data" : "text";
    }
  }
  // Comes after both branches, so typed and uploaded data meet the same limit on a line's length.
  if (LineBreach(data.bytes, kWebLimits) != LimitBreach::kNone) {
    state.messages.push_back(Filled(texts.line_too_long, LimitText(kWebLimits.line)));
    return std::nullopt;
  }
  return data;
}

std::string ProgramDirectory() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string below is built from the returned size.
  const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (size <= 0) return "";
  const std::string program(path, static_cast<std::size_t>(size));
  // Cuts at the last slash: "/usr/sbin/app" gives "/usr/sbin". An empty result makes
  // FindPreviewProgram go straight to PATH.
  return program.substr(0, program.rfind('/'));
}

// The printer gives the command set and the form gives the values, which fill both of the option
// lists SwitchesOf takes.
JobSwitches SwitchesOfForm(const PrinterChoice& printer, const std::vector<JobValue>& values) {
  std::vector<std::string> warnings;
  const std::vector<OptionValue> driver_values = DriverValuesOf(values, warnings);
  return SwitchesOf(printer.escp ? QueueCommandSet::kEscp : QueueCommandSet::kPcpr, driver_values,
                    driver_values);
}

// Makes a directory of its own for each preview, so that two requests at once do not meet in the
// same file names. Failures become messages in the state, and the form is shown again either way.
void Preview(const PrinterChoice& printer, const FormOptions& options, const PostedData& data,
             const PageTexts& texts, PageState& state) {
  if (data.kind == "csv") {
    state.notes.emplace_back(texts.csv_not_previewed);
    return;
  }
  std::string directory = std::string(papplGetTempDir()) + "/keldo-preview-XXXXXX";
  // mkdtemp writes the final name over the X's in place, so directory holds the real path from
  // here on.
  if (::mkdtemp(directory.data()) == nullptr) {
    state.messages.push_back(std::string(texts.error) + ": " + std::strerror(errno));
    return;
  }
  PreviewRequest request;
  request.kind = data.kind;
  request.data_file = directory + "/data";
  request.directory = directory;
  request.switches = SwitchesOfForm(printer, options.values);
  request.escp = printer.escp;
  // getenv gives null when PATH is unset, and a string_view must not be made from null.
  const char* path = std::getenv("PATH");
  request.preview_program =
      FindPreviewProgram(ProgramDirectory(), path != nullptr ? path : "",
                         [](const std::string& file) { return ::access(file.c_str(), X_OK) == 0; });
  // Only a note: keldo still runs, and its errors and warnings are shown without page images.
  if (request.preview_program.empty()) state.notes.emplace_back(texts.no_preview_program);
  if (WriteFile(request.data_file, data.bytes)) {
    // RunPreview removes its own files before it returns, which leaves the data file. Only after
    // that is removed too can rmdir succeed, as it refuses a directory that is not empty.
    state.preview = RunPreview(request);
  } else {
    state.messages.push_back(std::string(texts.error) + ": " + request.data_file);
  }
  ::unlink(request.data_file.c_str());
  ::rmdir(directory.c_str());
}

// Writes the document and its options file, then creates the job from them. On success both files
// are left for the job; on failure both are removed here.
void Print(pappl_client_t* client, const PrinterChoice& printer, const FormOptions& options,
           const PostedData& data, const PageTexts& texts, PageState& state) {
  // PAPPL removes a job's document but knows nothing of the file beside it, so leftovers of
  // earlier jobs are cleared at the next print.
  RemoveStaleWebOptions(papplGetTempDir());
  char path[1024];
  // The call creates the file and so reserves its name. The descriptor is closed at once, because
  // WriteFile opens the file again by its path.
  const int fd =
      papplCreateTempFile(path, sizeof path, std::string(kWebDocumentPrefix).c_str(), "job");
  if (fd < 0) {
    state.messages.emplace_back(texts.print_failed);
    return;
  }
  ::close(fd);
  const std::string options_path = WebOptionsPath(path);
  pappl_job_t* job = nullptr;
  // Both files must be complete before the job exists, since it may start printing at once and
  // looks for its options beside the document.
  if (WriteFile(path, data.bytes) && WriteFile(options_path, WebOptionsText(options.values))) {
    const char* user = papplClientGetUsername(client);
    job = papplJobCreateWithFile(printer.printer, user != nullptr && *user != '\0' ? user : "web",
                                 data.format, kJobName, 0, nullptr, path);
  }
  // A failed write also ends here, as job is then still null; unlinking an options file that was
  // never made does no harm.
  if (job == nullptr) {
    ::unlink(path);
    ::unlink(options_path.c_str());
    state.messages.emplace_back(texts.print_failed);
    return;
  }
  // After See Other the browser fetches the jobs page with a GET, so reloading it does not post
  // the form and print again.
  papplClientRespondRedirect(client, HTTP_STATUS_SEE_OTHER, kJobsPagePath);
  state.responded = true;
}

// Each check that fails leaves a message and mostly a status in the state and returns. An entry is
// kept in the state before it is judged, so the form shows it again.
void HandlePost(pappl_client_t* client, const PageTexts& texts,
                const std::vector<PrinterChoice>& printers, PageState& state) {
  http_t* http = papplClientGetHTTP(client);
  // Judged by the declared length, and before ReadForm, which would otherwise take in a body of
  // whatever size.
  const LimitBreach breach = BodyBreach(ContentLengthOf(http), kWebLimits);
  if (breach != LimitBreach::kNone) {
    // Nothing of it is read as a form: it is passed over whole, and the connection then ends.
    httpSetKeepAlive(http, HTTP_KEEPALIVE_OFF);
    httpFlush(http);
    state.status = breach == LimitBreach::kNoLength ? HTTP_STATUS_LENGTH_REQUIRED
                                                    : HTTP_STATUS_REQUEST_TOO_LARGE;
    state.messages.push_back(
        Filled(breach == LimitBreach::kNoLength ? texts.no_length : texts.too_large,
               LimitText(kWebLimits.body)));
    return;
  }
  bool token_valid = false;
  const FormFields form = ReadForm(client, token_valid);
  // Nothing has been copied to the state yet, so a post without a valid token gets back an empty
  // form.
  if (!token_valid) {
    state.status = HTTP_STATUS_FORBIDDEN;
    state.messages.emplace_back(texts.refused_token);
    return;
  }
  state.printer = FieldOf(form, "printer");
  state.data = FieldOf(form, "data");
  // A value other than csv becomes auto, so the state holds one of two known words.
  state.format = FieldOf(form, "format") == "csv" ? "csv" : "auto";
  // Walks the known options and not the posted fields, so a field with an unknown name does not
  // enter the state.
  for (const PrinterOption& option : kPrinterOptions) {
    const auto field = form.find(option.name);
    if (field != form.end()) state.values[field->first] = field->second;
  }
  const PrinterChoice* printer = FindChoice(printers, state.printer);
  if (printer == nullptr) {
    state.status = HTTP_STATUS_BAD_REQUEST;
    state.messages.push_back(Filled(texts.unknown_printer, state.printer));
    return;
  }
  const FormOptions options = OptionsOfForm(form, printer->offered);
  // Reports the faults together and not just the first, so the user can correct them in one go.
  // The refused value follows in brackets after the text.
  for (const OptionFault& fault : options.faults) {
    const std::string label(fault.option->label);
    state.messages.push_back(
        Filled(fault.option->choices.empty() ? texts.not_whole_number : texts.not_keyword,
               Localized(client, std::string(fault.option->name), label)) +
        " (" + fault.value + ")");
  }
  // Called even when options were at fault, so that trouble with the data is reported in the same
  // answer; the test below then stops on either.
  const std::optional<PostedData> data = DataOf(form, texts, state);
  if (!data || !options.faults.empty()) {
    state.status = HTTP_STATUS_BAD_REQUEST;
    return;
  }
  // An action other than print, or none, leads to the preview, so a job is made only on an
  // explicit request.
  if (FieldOf(form, "action") == "print") {
    Print(client, *printer, options, *data, texts, state);
  } else {
    Preview(*printer, options, *data, texts, state);
  }
}

}  // namespace

// Both methods arrive here. The true it returns tells PAPPL that the request has been answered,
// also when the answer was a refusal.
bool PrintPage(pappl_client_t* client, void*) {
  const PageTexts& texts = TextsOfClient(client);
  const std::vector<PrinterChoice> printers = PrintersOf(papplClientGetSystem(client));
  PageState state;
  if (papplClientGetMethod(client) == HTTP_STATE_POST) {
    // On false PAPPL has already answered the client itself, so nothing more is written.
    if (!papplClientHTMLAuthorize(client)) return true;
    HandlePost(client, texts, printers, state);
    if (state.responded) return true;
  } else {
    bool token_valid = false;  // a query has no token, and needs none: it changes nothing
    state.printer = FieldOf(ReadForm(client, token_valid), "printer");
  }
  WritePrintPage(client, texts, printers, state);
  return true;
}

}  // namespace keldo
