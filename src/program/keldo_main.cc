#include "program/keldo_main.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/environment_settings.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/printer/printer_destinations.h"
#include "platform/safe_text.h"
#include "platform/text_encoding.h"
#include "run/keyboard_step_boundary.h"
#include "run/run.h"
#include "settings/command_line.h"
#include "settings/usage_text.h"

namespace keldo {
namespace {

void PrintUsage(const std::string& encoding, std::FILE* out) {
  EncodingConverter converter(encoding, "CP932");
  std::string text;
  for (std::string_view line : UsageLines()) text += converter.Convert(Sjis(line)) + "\n";
  text += converter.Convert(Sjis(LinuxSummary()));
  std::fwrite(text.data(), 1, text.size(), out);
}

// The arguments in CP932, each one a switch; bytes that are no text CP932 holds are kept as
// they are, to be opened.
std::vector<std::string> Cp932Arguments(const std::vector<std::string_view>& args,
                                        const std::string& encoding) {
  EncodingConverter to_sjis("CP932", encoding);
  std::vector<std::string> converted;
  converted.reserve(args.size());
  for (std::string_view arg : args) converted.push_back(to_sjis.Convert(arg));
  return converted;
}

// The switches, read once. A data file's name of bytes that are no CP932 text keeps them to be
// opened, and is shown with them as escapes.
CommandLine ReadSwitches(const std::vector<std::string_view>& switches,
                         const std::string& encoding) {
  CommandLine line = ReadCommandLine(Cp932Arguments(switches, encoding));
  if (line.data_file_argument) {
    EncodingConverter to_shown("CP932", encoding, Unconvertible::kEscape);
    line.data_file_written = DataFileWritten(to_shown.Convert(switches[*line.data_file_argument]));
  }
  return line;
}

void PrintVersion(std::FILE* out) { std::fprintf(out, "keldo %s\n", KELDO_VERSION); }

// --settings: the files' warnings on standard error, then each setting and where it came from.
void PrintSettings(const EnvironmentSettings& settings, const std::string& encoding,
                   std::FILE* out) {
  EncodingConverter to_console(encoding, "CP932", Unconvertible::kEscape);
  for (const ConfigurationWarning& warning : settings.warnings()) {
    const std::string text = to_console.Convert(ShownWarning(warning, encoding));
    std::fprintf(stderr, "keldo: warning: %s\n", text.c_str());
  }
  const std::string report = SettingsReport(settings, encoding);
  std::fwrite(report.data(), 1, report.size(), out);
}

}  // namespace

int KeldoMain(int argc, char** argv, const char* system_file) {
  PrepareProcess();
  const EnvironmentSettings settings = EnvironmentSettings::OfProcess(system_file);
  const std::string encoding = ProcessConsoleEncoding(settings.Get("KELDO_CONSOLE_ENCODING"));
  // With the printer on standard output, nothing but printer bytes goes there.
  std::FILE* const console = PrinterOnStandardOutput(settings.Get("KELDO_PRN")) ? stderr : stdout;
  // An argument that begins with "--" is a Linux option, never a switch: the first one decides.
  std::vector<std::string_view> switches;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with("--")) {
      switches.push_back(arg);
    } else if (arg == "--help") {
      PrintUsage(encoding, console);
      return 0;
    } else if (arg == "--version") {
      PrintVersion(console);
      return 0;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--settings") {
      PrintSettings(settings, encoding, console);
      return 0;
    } else if (arg != "--") {
      // Bytes that are not text of the console, or that do not convert, shown as escapes.
      EncodingConverter to_sjis("CP932", encoding, Unconvertible::kEscape);
      EncodingConverter to_console(encoding, "CP932", Unconvertible::kEscape);
      const std::string shown = to_console.Convert(SafeText(to_sjis.Convert(arg)));
      std::fprintf(stderr, "keldo: unknown option %s (see keldo --help)\n", shown.c_str());
      return 2;
    }
  }
  CommandLine line = ReadSwitches(switches, encoding);
  switch (line.help_word) {
    case HelpWord::kHelp: PrintUsage(encoding, console); return 0;
    case HelpWord::kVersion: PrintVersion(console); return 0;
    case HelpWord::kNone: break;
  }
  // The switches decide where the keys come from: with the data file on standard input, not
  // from there.
  const bool data_on_standard_input = line.data_file_written == "-";
  LinuxServices services(
      settings, encoding,
      [](Console& console, Keyboard& keyboard) {
        return std::make_unique<KeyboardStepBoundary>(console, keyboard);
      },
      data_on_standard_input);
  Platform platform = services.platform();
  platform.quiet = quiet;
  Run run(platform, std::move(line));
  return run.Execute();
}

}  // namespace keldo
