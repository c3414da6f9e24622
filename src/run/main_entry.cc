/*
 * Turns the process's arguments into one run. KeldoMain first prepares the process and learns the
 * console's encoding, which every conversion here needs. Options that begin with "--" are dealt
 * with next and may end the program at once. The remaining arguments are converted to CP932,
 * searched for a help word and read for the data file's name, and only then are the Linux services
 * made and the run executed.
 */
#include "run/main_entry.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/encoding.h"
#include "platform/linux/linux_services.h"
#include "platform/safe_text.h"
#include "run/abort_key.h"
#include "run/run.h"
#include "settings/command_line.h"
#include "settings/usage_text.h"

namespace keldo {
namespace {

// Each usage line gets its line break here, while the summary is written just as it comes.
void PrintUsage(const std::string& encoding) {
  EncodingConverter converter(encoding, "CP932");
  std::string text;
  for (std::string_view line : UsageLines()) text += converter.Convert(Sjis(line)) + "\n";
  text += converter.Convert(Sjis(LinuxSummary()));
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// The arguments in CP932, each one a switch.
std::vector<std::string> Cp932Arguments(const std::vector<std::string_view>& args,
                                        const std::string& encoding) {
  // The target encoding comes first and the source second, the reverse of the converter in
  // PrintUsage.
  EncodingConverter to_sjis("CP932", encoding);
  std::vector<std::string> converted;
  converted.reserve(args.size());
  for (std::string_view arg : args) converted.push_back(to_sjis.Convert(arg));
  return converted;
}

void PrintVersion() { std::printf("keldo %s\n", KELDO_VERSION); }

}  // namespace

int KeldoMain(int argc, char** argv) {
  PrepareProcess();
  const std::string encoding = ProcessConsoleEncoding();
  // An argument that begins with "--" is a Linux option, never a switch: the first one decides.
  std::vector<std::string_view> switches;
  // Starts at 1 to pass over the program's name. A lone "--" matches no branch and is dropped.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with("--")) {
      switches.push_back(arg);
    } else if (arg == "--help") {
      PrintUsage(encoding);
      return 0;
    } else if (arg == "--version") {
      PrintVersion();
      return 0;
    } else if (arg != "--") {
      EncodingConverter to_sjis("CP932", encoding);
      EncodingConverter to_console(encoding, "CP932");
      const std::string shown = to_console.Convert(SafeText(to_sjis.Convert(arg)));
      std::fprintf(stderr, "keldo: unknown option %s (see keldo --help)\n", shown.c_str());
      // Status 2 tells an unknown option apart from the 0 of help and version.
      return 2;
    }
  }
  std::vector<std::string> arguments = Cp932Arguments(switches, encoding);
  // Asked before the services are made, so a request for help or the version returns without them.
  switch (HelpWordOf(arguments)) {
    case HelpWord::kHelp: PrintUsage(encoding); return 0;
    case HelpWord::kVersion: PrintVersion(); return 0;
    case HelpWord::kNone: break;
  }
  // The switches decide where the keys come from: with the data file on standard input, not
  // from there.
  const bool data_on_standard_input = ReadCommandLine(arguments).data_file_written == "-";
  LinuxServices services(
      encoding,
      [](Console& console, Keyboard& keyboard) {
        return std::make_unique<AbortKeyHandler>(console, keyboard);
      },
      data_on_standard_input);
  Platform platform = services.platform();
  // The arguments are moved away here, so ReadCommandLine has to come earlier. The services and
  // platform are declared before the run and therefore outlive it.
  Run run(platform, std::move(arguments));
  return run.Execute();
}

}  // namespace keldo
