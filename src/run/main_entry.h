#pragma once

namespace keldo {

// The system's configuration file, fixed when keldo is built.
inline constexpr const char* kSystemConfigurationFile = KELDO_SYSTEM_CONFIGURATION_FILE;

// The program: the Linux options (--help, --version, --settings, --), then one run on the Linux
// platform, with the settings of the environment and the configuration files (the system's is
// system_file). Returns the exit status.
int KeldoMain(int argc, char** argv, const char* system_file = kSystemConfigurationFile);

}  // namespace keldo
