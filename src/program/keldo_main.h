#pragma once

namespace keldo {

// The system's configuration file of the keldo command.
inline constexpr const char* kSystemConfigurationFile = "/etc/keldo/keldo.conf";

// The program: the Linux options (--help, --version, --quiet, --settings, --), then one run on the
// Linux platform, with the settings of the environment and the configuration files (the system's is
// system_file). Returns the exit status.
int KeldoMain(int argc, char** argv, const char* system_file = kSystemConfigurationFile);

}  // namespace keldo
