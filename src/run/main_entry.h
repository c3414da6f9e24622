#pragma once

namespace keldo {

// The program: the Linux options (--help, --version, --quiet, --), then one run on the Linux
// platform. Returns the exit status.
int KeldoMain(int argc, char** argv);

}  // namespace keldo
