#pragma once

namespace keldo {

// The program: --help and --version, then one run on the Linux platform. Returns the exit status.
int KeldoMain(int argc, char** argv);

}  // namespace keldo
