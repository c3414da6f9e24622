#pragma once

#include <pappl/pappl.h>

namespace keldo {

// The program's name: PAPPL names its state file and local socket after it.
inline constexpr const char* kProgramName = "keldo-printer-app";

// The address the server listens on unless the listen-hostname option names another: loopback
// only. "*" names every address (PAPPL's own default, which it binds when given none).
inline constexpr const char* kLoopbackHost = "localhost";
inline constexpr const char* kEveryAddress = "*";

// PAPPL's system callback for the server subcommand. Options (-o NAME=VALUE): listen-hostname,
// server-port, spool-directory, log-file, log-level. data is the EndedJobMessages that gives
// ended jobs their state messages (see ended_jobs.h), or null. Null when the system cannot be
// made, with the reason on standard error.
pappl_system_t* CreateKeldoSystem(int num_options, cups_option_t* options, void* data);

// The footer of every web page (PAPPL's pages fail without one).
inline constexpr const char* kFooterHtml = "keldo-printer-app " KELDO_VERSION;

}  // namespace keldo
