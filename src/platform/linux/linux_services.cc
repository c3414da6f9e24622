/*
 * Builds the Linux services of a run, owns them, and hands them out together as a Platform.
 * PrepareProcess comes first: it sets up the signals and the three standard descriptors and
 * records whether standard output was closed, which the printer device is told later.
 * ProcessConsoleEncoding finds the encoding from the locale. LinuxServices then creates its Parts,
 * whose members depend on one another in the order of their declaration, and LinuxPlatform adds
 * the settings as text that can be shown.
 */
#include "platform/linux/linux_services.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <utility>

#include "platform/diagnostics.h"
#include "platform/linux/files/linux_files.h"
#include "platform/linux/printer/printer_destinations.h"
#include "platform/linux/terminal/linux_keyboard.h"
#include "platform/linux/terminal/signal_flags.h"
#include "platform/linux/terminal/standard_error_output.h"
#include "platform/linux/terminal/stream_console.h"
#include "platform/text_encoding.h"

namespace keldo {
namespace {

// Recorded before /dev/null takes the place of a closed standard output, since afterwards the
// descriptor looks open.
bool stdout_closed_at_start = false;

// An unset setting and an empty one both come back as an empty string.
std::string Setting(const EnvironmentSettings& settings, std::string_view name) {
  const char* value = settings.Get(name);
  return value != nullptr ? value : "";
}

// A setting in CP932, with the bytes that are no text of the console as escapes: it is shown in
// warnings and detail lines.
std::string Escaped(const std::string& encoding, const std::string& value) {
  return EncodingConverter("CP932", encoding, Unconvertible::kEscape).Convert(value);
}

bool IsClosed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// The keyboard: standard input, or with the data there, the controlling terminal or none.
std::unique_ptr<Keyboard> MakeKeyboard(const std::string& encoding, int console_fd,
                                       bool data_on_standard_input, LinuxKeyboard*& terminal) {
  // Tests the descriptor that the console really uses, which is standard error when the printer
  // has standard output.
  const bool console_is_terminal = ::isatty(console_fd) == 1;
  if (data_on_standard_input) {
    return ControllingTerminalKeyboard(encoding, console_is_terminal, terminal);
  }
  // A dumb terminal still echoes typed lines: its keys are those of any terminal.
  auto keyboard = std::make_unique<LinuxKeyboard>(
      STDIN_FILENO, encoding,
      /*echo_on_console=*/console_is_terminal && ::isatty(STDIN_FILENO) == 1);
  // Taken while keyboard still owns the object: the return moves the ownership out, and the
  // pointer stays valid as long as the returned keyboard lives.
  terminal = keyboard.get();
  return keyboard;
}

}  // namespace

// With SIGPIPE and SIGXFSZ ignored, a write to a closed pipe or past the file size limit fails
// with EPIPE or EFBIG instead of ending the process.
void PrepareProcess() {
  signal_flags::Install();
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  stdout_closed_at_start = IsClosed(STDOUT_FILENO);
  // The ascending order matters. With 0 and 2 closed, the first open returns 0; 1 is open already,
  // so the next returns 2. Filling all three keeps a file opened later from landing on a standard
  // descriptor and receiving messages meant for it.
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (!IsClosed(fd)) continue;
    // The lowest free number is this one: the ones below it are open by now.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

// Means something only after PrepareProcess has run; until then it is false.
bool StandardOutputClosedAtStart() { return stdout_closed_at_start; }

// Members are initialised in the order they are declared below, whatever the order of the
// initialiser list, and destroyed in reverse. Each one may thus use those above it: steps needs
// console and keyboard, device and files need steps, and platform needs nearly all of them. Moving
// a declaration can hand out an object that does not exist yet.
struct LinuxServices::Parts {
  Parts(const EnvironmentSettings& settings, const std::string& encoding, int console_fd,
        const StepsFactory& make_steps, bool data_on_standard_input)
      : console(console_fd, ConsoleOutputOf(::isatty(console_fd) == 1, std::getenv("TERM")),
                encoding),
        errors(encoding),
        warnings(errors),
        diagnostics(console, warnings),
        keyboard(MakeKeyboard(encoding, console_fd, data_on_standard_input, terminal_keyboard)),
        steps(make_steps(console, *keyboard)),
        destination(ParseDestination(Setting(settings, "KELDO_PRN"))),
        device(MakePrinterDevice(destination, !StandardOutputClosedAtStart(), *steps,
                                 [this, setting = Setting(settings, "KELDO_PRN"), encoding] {
                                   // The callback can run after the constructor has returned, so
                                   // it holds its own copies of setting and encoding. It reaches
                                   // diagnostics through this, which works because Parts stays at
                                   // one address on the heap.
                                   diagnostics.Warn(NewFileWarning(setting, encoding));
                                 })),
        port(MakePrinterPort(settings.Get("KELDO_PORT"), encoding)),
        printer_name(DestinationName(settings.Get("KELDO_PRN"), encoding)),
        files(encoding, *steps, Setting(settings, "KELDO_DATA_ENCODING"), &diagnostics),
        platform(LinuxPlatform({console, errors, *device, port.get(), *steps, files, *keyboard,
                                diagnostics, printer_name},
                               settings, encoding)) {
    // Without a terminal keyboard there is no key answer to ask about, so the pointer is tested
    // first and the reply is false.
    files.WatchInterrupts(
        [this] { return terminal_keyboard != nullptr && terminal_keyboard->StopTaken(); });
    // Shown once the screen is cleared, so that they stay in sight.
    for (const ConfigurationWarning& warning : settings.warnings()) {
      diagnostics.WarnAfterClear(ShownWarning(warning, encoding));
    }
    for (std::string& warning :
         DestinationWarnings(destination, Setting(settings, "KELDO_PRN"), encoding)) {
      diagnostics.WarnAfterClear(std::move(warning));
    }
    const std::string console_setting = Setting(settings, "KELDO_CONSOLE_ENCODING");
    // An empty setting asks for no encoding and so gives no warning.
    if (!console_setting.empty() && !IsUsableEncoding(console_setting)) {
      diagnostics.WarnAfterClear(
          "KELDO_CONSOLE_ENCODING=" + ShownSetting(console_setting, encoding) +
          ": unknown encoding, the console is UTF-8");
    }
  }

  StreamConsole console;
  StandardErrorOutput errors;
  TerminalWarnings warnings;
  Diagnostics diagnostics;
  // Must stay above keyboard: MakeKeyboard fills it in while keyboard is initialised, and if it
  // were declared later, its own initialiser would set it back to null.
  LinuxKeyboard* terminal_keyboard = nullptr;  // the keyboard below, unless it has no keys
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<StepBoundary> steps;
  PrinterDestination destination;
  std::unique_ptr<PrinterDevice> device;
  std::unique_ptr<PrinterInterface> port;
  std::string printer_name;
  LinuxFiles files;
  Platform platform;
};

LinuxServices::LinuxServices(const EnvironmentSettings& settings,
                             const std::string& console_encoding, const StepsFactory& make_steps,
                             bool data_on_standard_input)
    : parts_(std::make_unique<Parts>(
          settings, console_encoding,
          // With the printer on standard output, the console's messages go to standard error.
          PrinterOnStandardOutput(settings.Get("KELDO_PRN")) ? STDERR_FILENO : STDOUT_FILENO,
          make_steps, data_on_standard_input)) {}

// Defined here because destroying parts_ needs the full definition of Parts.
LinuxServices::~LinuxServices() = default;

// The returned copy still refers to objects held by parts_, so it must not be used after this
// LinuxServices is gone.
Platform LinuxServices::platform() { return parts_->platform; }

Platform LinuxPlatform(Platform services, const EnvironmentSettings& settings,
                       const std::string& encoding) {
  const auto shown = [&](std::string_view name) {
    return Escaped(encoding, Setting(settings, name));
  };
  Platform platform = std::move(services);
  platform.escp_setting = shown("KELDO_ESCP");
  platform.carriage_setting = shown("KELDO_CARRIAGE");
  platform.check_setting = shown("KELDO_CHECK");
  platform.code39_setting = shown("KELDO_CODE39");
  // These values go to the fields of labels by position, so their order must follow the
  // declaration there.
  platform.labels = {shown("KELDO_ROW_PITCH"), shown("KELDO_PAGE_LENGTH"),
                     shown("KELDO_CSV_COLUMN"), shown("KELDO_CSV_HEADER"),
                     shown("KELDO_CSV_COUNT")};
  return platform;
}

// setlocale must come before nl_langinfo, which would otherwise report the codeset of the "C"
// locale. Only LC_CTYPE is taken from the environment, so number formats keep the "C" decimal
// point.
std::string ProcessConsoleEncoding(const char* setting) {
  std::setlocale(LC_CTYPE, "");
  return ConsoleEncoding(setting, nl_langinfo(CODESET));
}

}  // namespace keldo
