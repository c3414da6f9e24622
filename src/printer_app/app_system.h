#pragma once

#include <pappl/pappl.h>

#include <vector>

#include "printer_app/ended_jobs.h"
#include "printer_app/web_users.h"

namespace keldo {

// The program's name: PAPPL names its state file and local socket after it.
inline constexpr const char* kProgramName = "keldo-printer-app";

// The address the server listens on unless the listen-hostname option names another: loopback
// only. "*" names every address (PAPPL's own default, which it binds when given none).
inline constexpr const char* kLoopbackHost = "localhost";
inline constexpr const char* kEveryAddress = "*";

// What the system keeps for as long as the server runs, owned by main: the users of the password
// file when it listens on a network, and what gives ended jobs their state messages (see
// ended_jobs.h).
struct KeldoSystemData {
  std::vector<WebUser> users;
  EndedJobMessages ended_jobs;
};

// PAPPL's system callback for the server subcommand; data is a KeldoSystemData. Options (-o
// NAME=VALUE): listen-hostname, password-file, server-port, spool-directory, log-file, log-level.
// Beyond loopback the server takes TLS and a user of the password file for every change. Null
// when the system cannot be made, with the reason on standard error.
pappl_system_t* CreateKeldoSystem(int num_options, cups_option_t* options, void* data);

// The footer of every web page (PAPPL's pages fail without one).
inline constexpr const char* kFooterHtml = "keldo-printer-app " KELDO_VERSION;

}  // namespace keldo
