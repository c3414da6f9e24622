#include "run/main_entry.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/encoding.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/linux_services.h"
#include "platform/safe_text.h"
#include "run/abort_key.h"
#include "run/run.h"
#include "settings/usage_text.h"

namespace keldo {
namespace {

// After the usage text, for a Linux user: what the old text does not say.
constexpr std::string_view kLinuxSummary =
    "Usage: keldo [SWITCH]...    (no switch: the dialogue)\n"
    "Switches (\"/\" or \"-\" may stand before the letter; the command line is read in upper "
    "case):\n"
    "  Ddata   print one barcode of data        Fname   print the items of the data file name\n"
    "  En      0 NEC PC-PR (default), other values Epson ESC/P\n"
    "  Hn      bar height in printer lines (3)  Nn      narrow element width in dots (2)\n"
    "  Sn      1 prints the data above the bars (1)  Kn  left margin in columns (6)\n"
    "  Rn      barcodes per row in file mode (0: as many as fit)\n"
    "Options: --help, --version; a bare -- is passed over.\n"
    "Environment:\n"
    "  KELDO_PRN               the printer: a file or device path, cups: or cups:QUEUE,\n"
    "                          socket://HOST[:PORT], or - for standard output\n"
    "                          (default: the file keldo.prn in the current directory)\n"
    "  KELDO_PORT              the printer interface: prn (default) or ppdev:/dev/parportN\n"
    "  KELDO_ESCP              the ESC/P set-up: japanese (default) or western\n"
    "  KELDO_CHECK             mod43: the modulo-43 check character after the data\n"
    "  KELDO_CODE39            full-ascii: all of ASCII, by the full-ASCII pairs\n"
    "  KELDO_CONSOLE_ENCODING  UTF-8, CP932 or EUC-JP (default: the locale's, else UTF-8)\n"
    "  KELDO_DATA_ENCODING     the data file: CP932 (default, Shift-JIS), UTF-8 or EUC-JP\n"
    "  KELDO_CARRIAGE          the carriage width in inches, for a warning (default 13.6)\n"
    "Exit status: 0 printed, or the dialogue declined; 2 an unknown option; after an error\n"
    "report its error number (5 to 76); 130 abort or break; 143 SIGTERM; 129 SIGHUP.\n";

void PrintUsage(const std::string& encoding, std::FILE* out) {
  EncodingConverter converter(encoding, "CP932");
  std::string text;
  for (std::string_view line : UsageLines()) text += converter.Convert(Sjis(line)) + "\n";
  text += kLinuxSummary;
  std::fwrite(text.data(), 1, text.size(), out);
}

// The arguments in CP932, joined with single blanks, as the old system handed over its tail.
std::string RawTail(const std::vector<std::string_view>& args, const std::string& encoding) {
  EncodingConverter to_sjis("CP932", encoding);
  std::string tail;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += to_sjis.Convert(args[i]);
  }
  return tail;
}

}  // namespace

int KeldoMain(int argc, char** argv) {
  PrepareProcess();
  const std::string encoding = ProcessConsoleEncoding();
  // With the printer on standard output, nothing but printer bytes goes there.
  std::FILE* const console = PrinterOnStandardOutput(std::getenv("KELDO_PRN")) ? stderr : stdout;
  // An argument that begins with "--" is a Linux option, never a switch: the first one decides.
  std::vector<std::string_view> switches;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with("--")) {
      switches.push_back(arg);
    } else if (arg == "--help") {
      PrintUsage(encoding, console);
      return 0;
    } else if (arg == "--version") {
      std::fprintf(console, "keldo %s\n", KELDO_VERSION);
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
  LinuxServices services(encoding, [](Console& console, Keyboard& keyboard) {
    return std::make_unique<AbortKeyHandler>(console, keyboard);
  });
  Platform platform = services.platform();
  Run run(platform, RawTail(switches, encoding));
  return run.Execute();
}

}  // namespace keldo
