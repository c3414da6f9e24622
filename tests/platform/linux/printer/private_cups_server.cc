#include "platform/linux/printer/private_cups_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/linux/printer/loopback_listener.h"

namespace keldo::test {
namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kSystemDataDir = "/usr/share/cups";
// The bound of every wait for the scheduler.
constexpr auto kSafetyBound = std::chrono::seconds(20);
constexpr auto kPollPause = std::chrono::milliseconds(50);

// The scheduler's programs: its own helpers, and a backend that keeps each job's bytes in the file
// that its device URI names, so that a test reads what a printer would have received.
constexpr const char* kCaptureBackend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct keldo-capture "Unknown" "keldo capture"'; exit 0; }
out="${DEVICE_URI#keldo-capture:}"
if [ -n "$6" ]; then exec cat "$6" > "$out"; else exec cat > "$out"; fi
)";

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An installed keldo driver's own files (keldo-cups, keldo.types, keldo.convs, model/keldo): the
// scheduler of a test sees the build's alone, or none.
bool IsInstalledKeldoFile(const std::filesystem::path& entry) {
  return entry.filename().string().starts_with("keldo");
}

// dir holding a link to each entry of the system's directory of the same place, so that added
// files stand beside the system's own; a link left there earlier becomes such a directory.
void MirrorDirectory(const std::filesystem::path& system, const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  if (fs::is_symlink(dir)) fs::remove(dir);
  if (fs::is_directory(dir)) return;
  fs::create_directory(dir);
  std::error_code none;
  for (const auto& entry : fs::directory_iterator(system, none)) {
    if (IsInstalledKeldoFile(entry.path())) continue;
    fs::create_symlink(entry.path(), dir / entry.path().filename());
  }
}

// A file of the system is linked; one of the build is copied, readable and, if it is a program,
// runnable by all: the scheduler reads and runs them as an unprivileged user, who may not reach
// the build tree (a checkout under /root, mode 0700).
void Place(const std::filesystem::path& target, const std::filesystem::path& place) {
  namespace fs = std::filesystem;
  // A link to the system's file of that name goes first: copying onto it would write the system's.
  fs::remove(place);
  if (target.string().starts_with("/usr/")) {
    fs::create_symlink(target, place);
    return;
  }
  fs::copy_file(target, place, fs::copy_options::overwrite_existing);
  const bool program =
      (fs::status(target).permissions() & fs::perms::owner_exec) != fs::perms::none;
  fs::permissions(
      place, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                 fs::perms::others_read |
                 (program ? fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec
                          : fs::perms::none));
}

// The sanitizers' settings of the test reach the programs the scheduler runs.
std::string PassedSettings() {
  std::string lines;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    const char* value = ::getenv(name);
    if (value != nullptr && *value != '\0')
      lines += std::string("SetEnv ") + name + " " + value + "\n";
  }
  return lines;
}

}  // namespace

void PrivateCupsServer::AddProgram(const std::string& kind, const std::string& name,
                                   const std::string& target) {
  programs_.emplace_back(kind + "/" + name, target);
}

void PrivateCupsServer::AddDataFile(const std::string& relative, const std::string& target) {
  data_files_.emplace_back(relative, target);
}

void PrivateCupsServer::LayOutDataDir() const {
  namespace fs = std::filesystem;
  const fs::path data = dir_ / "data";
  MirrorDirectory(kSystemDataDir, data);
  for (const auto& [relative, target] : data_files_) {
    fs::path place = data;
    fs::path system = kSystemDataDir;
    const fs::path parent = fs::path(relative).parent_path();
    for (const fs::path& part : parent) {
      place /= part;
      system /= part;
      MirrorDirectory(system, place);
    }
    Place(target, data / relative);
  }
}

std::string PrivateCupsServer::Log() const { return ReadFile(dir_ / "log" / "error_log"); }

PrivateCupsServer::PrivateCupsServer() {
  if (::access(kCupsd, X_OK) != 0) missing_ = "cupsd is not installed (Debian: cups-daemon)";
  if (::access(kLpadmin, X_OK) != 0) missing_ = "lpadmin is not installed (Debian: cups-client)";
}

PrivateCupsServer::~PrivateCupsServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

std::string PrivateCupsServer::Address() const { return "127.0.0.1:" + std::to_string(port_); }

bool PrivateCupsServer::Start() {
  char dir_template[] = "/tmp/keldo-cupsd-XXXXXX";
  if (::mkdtemp(dir_template) == nullptr) return false;
  dir_ = dir_template;
  namespace fs = std::filesystem;
  // The scheduler runs its jobs as an unprivileged user, who must reach the output files.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  for (const char* sub : {"spool", "cache", "state", "log"}) fs::create_directory(dir_ / sub);
  for (const char* sub : {"tmp", "out"}) {
    fs::create_directory(dir_ / sub);
    fs::permissions(dir_ / sub, fs::perms::all);
  }
  fs::create_directories(dir_ / "bin" / "backend");
  for (const char* sub : {"daemon", "notifier"}) {
    fs::create_directory_symlink(fs::path("/usr/lib/cups") / sub, dir_ / "bin" / sub);
  }
  const fs::path backend = dir_ / "bin" / "backend" / "keldo-capture";
  std::ofstream(backend) << kCaptureBackend;
  fs::permissions(backend, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  for (const auto& [program, target] : programs_) {
    // Beside the system's programs of that kind, which its MIME conversions name.
    const fs::path kind = fs::path(program).parent_path();
    MirrorDirectory(fs::path("/usr/lib/cups") / kind, dir_ / "bin" / kind);
    Place(target, dir_ / "bin" / program);
  }
  LayOutDataDir();
  port_ = FreeLoopbackPort();
  const std::string d = dir_.string();
  std::ofstream(dir_ / "cups-files.conf")
      << "ServerBin " << d << "/bin\nPrintcap " << d << "/printcap\nServerRoot " << d
      << "\nDataDir " << d << "/data\nRequestRoot " << d << "/spool\nCacheDir " << d
      << "/cache\nStateDir " << d << "/state\nTempDir " << d << "/tmp\nErrorLog " << d
      << "/log/error_log\nAccessLog " << d << "/log/access_log\nPageLog " << d
      << "/log/page_log\nSystemGroup root\nSandboxing Relaxed\n";
  std::ofstream(dir_ / "cupsd.conf")
      << "Listen 127.0.0.1:" << port_ << "\nLogLevel info\nBrowsing No\nWebInterface No\n"
      << PassedSettings()
      << "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
      << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";

  pid_ = ::fork();
  if (pid_ == 0) {
    const std::string conf = d + "/cupsd.conf";
    const std::string files = d + "/cups-files.conf";
    ::execl(kCupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (ServerComesUp(pid_, port_, std::chrono::steady_clock::now() + kSafetyBound)) return true;
  failure_ = "cupsd did not come up; its log: " + ReadFile(dir_ / "log" / "error_log");
  return false;
}

bool PrivateCupsServer::Admin(const std::string& arguments) {
  const std::string command =
      std::string(kLpadmin) + " -h " + Address() + " " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool PrivateCupsServer::AddRawQueue(const std::string& queue) {
  return Admin("-p " + queue + " -E -m raw -v keldo-capture:" + (dir_ / "out" / queue).string());
}

bool PrivateCupsServer::SetDefault(const std::string& queue) { return Admin("-d " + queue); }

bool PrivateCupsServer::Reject(const std::string& queue) {
  const std::string command =
      "/usr/sbin/cupsreject -h " + Address() + " " + queue + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::string PrivateCupsServer::Output(const std::string& queue) {
  WaitUntilIdle(queue);
  return ReadFile(dir_ / "out" / queue);
}

bool PrivateCupsServer::WaitUntilIdle(const std::string& queue) {
  http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                              10000, nullptr);
  const auto deadline = std::chrono::steady_clock::now() + kSafetyBound;
  while (http != nullptr && std::chrono::steady_clock::now() < deadline) {
    cups_job_t* jobs = nullptr;
    const int active = cupsGetJobs2(http, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active > 0 ? active : 0, jobs);
    if (active <= 0) {  // none left, or no answer: what was printed is what it is
      httpClose(http);
      return true;
    }
    std::this_thread::sleep_for(kPollPause);
  }
  if (http != nullptr) httpClose(http);
  return false;
}

}  // namespace keldo::test
