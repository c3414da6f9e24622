#include "run/main_entry.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/encoding.h"
#include "platform/linux/linux_files.h"
#include "platform/linux/linux_keyboard.h"
#include "platform/linux/linux_platform.h"
#include "platform/stream_console.h"
#include "run/abort_key.h"
#include "run/run.h"
#include "settings/usage_text.h"

namespace keldo {
namespace {

void PrintUsage(const std::string& encoding) {
  EncodingConverter converter(encoding, "CP932");
  std::string text;
  for (std::string_view line : UsageLines()) text += converter.Convert(Sjis(line)) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// The arguments in CP932, joined with single blanks, as the old system handed over its tail.
std::string RawTail(int argc, char** argv, const std::string& encoding) {
  EncodingConverter to_sjis("CP932", encoding);
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += to_sjis.Convert(argv[i]);
  }
  return tail;
}

}  // namespace

int KeldoMain(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  const std::string encoding =
      ConsoleEncoding(std::getenv("KELDO_CONSOLE_ENCODING"), nl_langinfo(CODESET));
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    PrintUsage(encoding);
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("keldo %s\n", KELDO_VERSION);
    return 0;
  }
  // Broken pipes and oversized files arrive as write errors, mapped to printer messages.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);

  const bool terminal_output = ::isatty(STDOUT_FILENO) == 1;
  StreamConsole console(STDOUT_FILENO, terminal_output, encoding);
  StandardErrorOutput errors(encoding);
  // Arms the trap: from here on Ctrl+C is recorded for the next step boundary.
  LinuxKeyboard keyboard(STDIN_FILENO, encoding,
                         /*echo_on_console=*/terminal_output && ::isatty(STDIN_FILENO) == 1);
  AbortKeyHandler steps(console, keyboard);
  auto device = MakePrinterDevice(std::getenv("KELDO_PRN"), steps);
  auto port = MakePrinterPort(std::getenv("KELDO_PORT"));
  LinuxFiles files(encoding, steps);
  Platform platform{console, errors, *device, port.get(), steps, files, keyboard};
  Run run(platform, RawTail(argc, argv, encoding));
  return run.Execute();
}

}  // namespace keldo
