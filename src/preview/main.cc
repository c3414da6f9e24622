#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "preview/preview_command.h"

namespace {

// A standard descriptor that was closed at the start is opened on /dev/null for reading, so that
// no file the run opens takes its number: a write to it then fails, as to the closed one, and the
// pages never receive what was meant for standard output.
void HoldStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int opened = open("/dev/null", O_RDONLY);
      if (opened != fd && opened >= 0) close(opened);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  HoldStandardDescriptors();
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Names are shown in the console's encoding, as keldo shows them: KELDO_CONSOLE_ENCODING, else
  // the locale's character set when it can show Japanese, else UTF-8.
  std::setlocale(LC_CTYPE, "");
  const std::string console_encoding =
      keldo::ConsoleEncoding(std::getenv("KELDO_CONSOLE_ENCODING"), nl_langinfo(CODESET));
  return keldo::preview::RunPreview(args, console_encoding, std::cin, std::cout, std::cerr);
}
