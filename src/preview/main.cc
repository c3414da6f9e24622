#include <iostream>
#include <string>
#include <vector>

#include "preview/preview_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return keldo::preview::RunPreview(args, std::cin, std::cout, std::cerr);
}
