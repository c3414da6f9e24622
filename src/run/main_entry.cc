#include "run/main_entry.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/encoding.h"
#include "platform/linux/linux_services.h"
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
  const std::string encoding = ProcessConsoleEncoding();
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

  LinuxServices services(encoding, [](Console& console, Keyboard& keyboard) {
    return std::make_unique<AbortKeyHandler>(console, keyboard);
  });
  Platform platform = services.platform();
  Run run(platform, RawTail(argc, argv, encoding));
  return run.Execute();
}

}  // namespace keldo
