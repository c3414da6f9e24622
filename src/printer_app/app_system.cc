#include "printer_app/app_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "printer_app/content_type.h"
#include "printer_app/drivers.h"
#include "printer_app/ended_jobs.h"
#include "printer_app/labels.h"
#include "printer_app/network_access.h"
#include "printer_app/print_job.h"
#include "printer_app/web_page.h"

namespace keldo {
namespace {

constexpr const char* kName = kProgramName;

// The formats a keldo printer refuses at the start of their job, and what it says of each. PAPPL's
// own image filters (which convert PNG and JPEG to raster for the raster callbacks) are never
// reached: a filter to the driver's own format is looked for first.
struct RefusedFormat {
  const char* format;
  const char* message;
};
constexpr RefusedFormat kRefusedFormats[] = {
    {"image/png", "keldo prints barcodes from data, not PNG pictures: " KELDO_SEND_INSTEAD},
    {"image/jpeg", "keldo prints barcodes from data, not JPEG pictures: " KELDO_SEND_INSTEAD},
    {"application/octet-stream",
     "the document is neither a keldo data file nor a list of lines: " KELDO_SEND_INSTEAD},
};

const char* Option(int count, cups_option_t* options, const char* name) {
  return cupsGetOption(name, count, options);
}

pappl_loglevel_t LogLevelOf(const char* text) {
  const std::string_view level = text != nullptr ? text : "";
  if (level == "debug") return PAPPL_LOGLEVEL_DEBUG;
  if (level == "info") return PAPPL_LOGLEVEL_INFO;
  if (level == "error") return PAPPL_LOGLEVEL_ERROR;
  if (level == "fatal") return PAPPL_LOGLEVEL_FATAL;
  return PAPPL_LOGLEVEL_WARN;
}

// PAPPL writes its log to standard error when the file cannot be opened, and its rotation then
// closes standard error itself: a log file that cannot be written is refused at the start instead.
bool LogFileUsable(const char* path) {
  const std::string_view name = path != nullptr ? path : "";
  if (name.empty() || name == "-" || name == "syslog") return true;
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::fprintf(stderr, "%s: log-file %s: %s\n", kName, path, std::strerror(errno));
    return false;
  }
  ::close(fd);
  return true;
}

bool PortOf(const char* text, int& port) {
  if (text == nullptr) return true;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 1 || value > 65535) {
    std::fprintf(stderr, "%s: server-port %s is not a port from 1 to 65535\n", kName, text);
    return false;
  }
  port = static_cast<int>(value);
  return true;
}

std::string SpoolDirectory(const char* given) {
  if (given != nullptr) return given;
  if (getuid() == 0) return "/var/spool/keldo-printer-app";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    const std::string cache = std::string(home) + "/.cache";
    ::mkdir(cache.c_str(), 0700);  // PAPPL makes the spool directory, not its parent
    return cache + "/keldo-printer-app";
  }
  return "/tmp/keldo-printer-app" + std::to_string(getuid());
}

void AddFilters(pappl_system_t* system) {
  papplSystemAddMIMEFilter(system, kTextFormat, kKeldoDataFormat, PrintTextList, nullptr);
  papplSystemAddMIMEFilter(system, kRawFormat, kKeldoDataFormat, PrintRawBytes, nullptr);
  papplSystemAddMIMEFilter(system, kCsvFormat, kKeldoDataFormat, PrintCsvList, nullptr);
  for (const RefusedFormat& refused : kRefusedFormats) {
    papplSystemAddMIMEFilter(system, refused.format, kKeldoDataFormat, RefuseFormat,
                             const_cast<char*>(refused.message));
  }
}

// The users of the password file that listening on a network needs; false, with the reason on
// standard error, when there is none or the file has a fault.
bool LoadWebUsers(const char* path, const char* host, std::vector<WebUser>& users) {
  if (path == nullptr) {
    std::fprintf(stderr,
                 "%s: listening on %s needs -o password-file=FILE, the users (NAME:HASH lines) who "
                 "may change settings\n",
                 kName, host);
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file.is_open() || file.bad()) {
    std::fprintf(stderr, "%s: password-file %s: %s\n", kName, path, std::strerror(errno));
    return false;
  }
  std::vector<std::string> problems;
  users = ParseWebUsers(text.str(), problems);
  for (const std::string& problem : problems) {
    std::fprintf(stderr, "%s: password-file %s: %s\n", kName, path, problem.c_str());
  }
  if (problems.empty() && users.empty()) {
    std::fprintf(stderr, "%s: password-file %s holds no user\n", kName, path);
  }
  return problems.empty() && !users.empty();
}

const char* TypeUntyped(const unsigned char* header, size_t size, void*) {
  return FormatOfContent({reinterpret_cast<const char*>(header), size});
}

}  // namespace

pappl_system_t* CreateKeldoSystem(int num_options, cups_option_t* options, void* data) {
  const char* log_file = Option(num_options, options, "log-file");
  int port = 0;
  if (!PortOf(Option(num_options, options, "server-port"), port) || !LogFileUsable(log_file)) {
    return nullptr;
  }
  const char* listen = Option(num_options, options, "listen-hostname");
  const char* host = listen == nullptr ? kLoopbackHost : listen;
  const bool network = !IsLoopbackHost(host);
  auto* system_data = static_cast<KeldoSystemData*>(data);
  if (network &&
      (system_data == nullptr ||
       !LoadWebUsers(Option(num_options, options, "password-file"), host, system_data->users))) {
    return nullptr;
  }
  const std::string spool = SpoolDirectory(Option(num_options, options, "spool-directory"));
  const pappl_soptions_t system_options = PAPPL_SOPTIONS_MULTI_QUEUE |
                                          PAPPL_SOPTIONS_WEB_INTERFACE | PAPPL_SOPTIONS_WEB_LOG |
                                          PAPPL_SOPTIONS_WEB_SECURITY;
  pappl_system_t* system =
      papplSystemCreate(system_options, kName, port, "_print,_universal", spool.c_str(), log_file,
                        LogLevelOf(Option(num_options, options, "log-level")), nullptr, network);
  if (system == nullptr) return nullptr;
  // PAPPL asks a client on the network to upgrade to TLS before it calls the callback.
  if (network) papplSystemSetAuthCallback(system, "Basic", AuthorizeClient, &system_data->users);
  papplSystemSetMaxLogSize(system, 0);  // no rotation, which can close standard error
  papplSystemSetFooterHTML(system, kFooterHtml);

  if (!papplSystemAddListeners(system, std::string_view(host) == kEveryAddress ? nullptr : host)) {
    std::fprintf(stderr, "%s: cannot listen on %s\n", kName, host);
    papplSystemDelete(system);
    return nullptr;
  }
  papplSystemSetPrinterDrivers(system, static_cast<int>(std::size(kKeldoDrivers)),
                               KeldoDriverList(), nullptr, nullptr, FillKeldoDriver, nullptr);
  AddFilters(system);
  papplSystemSetMIMECallback(system, TypeUntyped, nullptr);
  AddKeldoStrings(system);
  if (system_data != nullptr) system_data->ended_jobs.Watch(system);
  AddKeldoWebPages(system);
  return system;
}

}  // namespace keldo
