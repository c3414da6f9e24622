// The keldo program with a system configuration file of the test's own, so that no test reads the
// real one: keldo_with_system_file SYSTEM_FILE [ARGUMENT...].
#include <cstdio>

#include "program/keldo_main.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: keldo_with_system_file SYSTEM_FILE [ARGUMENT...]\n", stderr);
    return 2;
  }
  const char* system_file = argv[1];
  argv[1] = argv[0];
  return keldo::KeldoMain(argc - 1, argv + 1, system_file);
}
