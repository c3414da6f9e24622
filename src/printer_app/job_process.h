#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace keldo {

// What a job's child process is started with.
struct ChildCommand {
  std::vector<std::string> arguments;  // the first: the program
  // Settings added to the environment; every KELDO_ setting of the server's own is left out, so
  // that a job depends on nothing but the printer and the job.
  std::vector<std::pair<std::string, std::string>> settings;
  // Where standard output goes (a file made or emptied for it); empty: /dev/null.
  std::string output_file;
};

// What the job's supervision is told while its child runs.
struct ChildWatch {
  std::function<void(const std::string& line)> line;  // each line of its standard error
  std::function<bool()> cancelled;  // polled: true ends the child as a confirmed abort does
};

// The end of a child: its exit status, or 128 + the signal that ended it; -1 when it could not be
// started (the reason in failure).
struct ChildEnd {
  int status = -1;
  bool cancelled = false;
  std::string failure;
};

// Runs the command in a process of its own, started with posix_spawn (the caller is a thread of
// the server, where a bare fork is unsafe), standard input on /dev/null, standard output on
// /dev/null or the output file, and standard error read line by line until the child ends. A cancel
// sends it SIGTERM once.
ChildEnd RunChild(const ChildCommand& command, const ChildWatch& watch);

}  // namespace keldo
