/*
 * Runs ippeveprinter and a private message bus as child processes and reads back the documents the
 * printer spools. Start makes a temporary directory, brings up the bus, then the printer, which
 * finds the bus through its environment. The process ids, port and directory stay in the object:
 * Uri and Document build on them, and the destructor uses them to stop both children and delete
 * the directory.
 */
#include "platform/linux/printer/ipp_everywhere_printer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/linux/printer/loopback_listener.h"

namespace keldo::test {
namespace {

constexpr const char* kPrinter = "/usr/sbin/ippeveprinter";
constexpr const char* kBus = "/usr/bin/dbus-daemon";
// The bound of every wait for the printer.
constexpr auto kSafetyBound = std::chrono::seconds(20);
constexpr auto kPollPause = std::chrono::milliseconds(50);

// A message bus that only this printer's DNS-SD client talks to.
constexpr const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=@BUS@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
    <allow user="*"/>
  </policy>
</busconfig>
)";

// Both output streams of the child go to the log. A program that cannot be executed ends with
// status 127, so the parent sees it only as an early exit.
pid_t Spawn(const std::vector<std::string>& args, const std::string& bus, const std::string& log) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + bus).c_str(), 1);
  std::FILE* out = std::freopen(log.c_str(), "w", stdout);
  if (out != nullptr) ::dup2(STDOUT_FILENO, STDERR_FILENO);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// A pid of -1 marks a child never started or already reaped; without the check, kill(-1) would
// signal every process the user may signal. The wait leaves no zombie.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

IppEverywherePrinter::IppEverywherePrinter(Options options) : options_(std::move(options)) {
  if (::access(kBus, X_OK) != 0) missing_ = "dbus-daemon is not installed (Debian: dbus-daemon)";
  if (::access(kPrinter, X_OK) != 0) {
    missing_ = "ippeveprinter is not installed (Debian: cups-ipp-utils)";
  }
}

// The printer stops before the bus it is a client of, and the directory goes last because both
// keep files in it.
IppEverywherePrinter::~IppEverywherePrinter() {
  Stop(printer_pid_);
  Stop(bus_pid_);
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

bool IppEverywherePrinter::Start() {
  char dir_template[] = "/tmp/keldo-ippeve-XXXXXX";
  if (::mkdtemp(dir_template) == nullptr) return false;
  dir_ = dir_template;
  namespace fs = std::filesystem;
  for (const char* sub : {"spool", "keys"}) fs::create_directory(dir_ / sub);
  const std::string bus = (dir_ / "bus").string();
  std::string config = kBusConfig;
  config.replace(config.find("@BUS@"), 5, bus);
  std::ofstream(dir_ / "bus.conf") << config;
  bus_pid_ = Spawn({kBus, "--nofork", "--config-file=" + (dir_ / "bus.conf").string()}, bus,
                   (dir_ / "bus.log").string());
  // One deadline covers both waits: if the bus takes 3 of the 20 seconds, the printer has 17 left.
  const auto deadline = std::chrono::steady_clock::now() + kSafetyBound;
  while (!fs::exists(bus) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollPause);
  }
  port_ = FreeLoopbackPort();
  printer_pid_ = Spawn({kPrinter, "-r", "off", "-n", "localhost", "-p", std::to_string(port_), "-K",
                        (dir_ / "keys").string(), "-d", (dir_ / "spool").string(), "-k", "-f",
                        options_.formats, "-c", options_.command, "keldo-test"},
                       bus, (dir_ / "printer.log").string());
  // ServerComesUp sets the pid to -1 when the printer has exited, so the destructor does not
  // signal a reaped pid.
  if (ServerComesUp(printer_pid_, port_, deadline)) return true;
  failure_ = "ippeveprinter did not come up; its log: " + ReadAll(dir_ / "printer.log");
  return false;
}

std::string IppEverywherePrinter::Uri(const std::string& scheme) const {
  return scheme + "://localhost:" + std::to_string(port_) + "/ipp/print";
}

// Job 1 is read from spool/1-keldo.dat; a file that cannot be opened gives an empty string.
std::string IppEverywherePrinter::Document(int job) const {
  return ReadAll(dir_ / "spool" / (std::to_string(job) + "-keldo.dat"));
}

}  // namespace keldo::test
