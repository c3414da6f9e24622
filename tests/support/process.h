#pragma once

#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

namespace keldo::test {

struct ProcessResult {
  int status = -1;         // exit status, or 128 + signal
  bool signalled = false;  // killed by a signal, not ended by the program itself
  bool hung = false;       // still running at the time limit, then killed
  // Ended while its standard error still held bytes left unread (ProcessOptions::stderr_unread_ms).
  bool ended_before_stderr_read = false;
  std::string out;
  std::string err;
};

// How the program is started and watched, beyond the usual.
struct ProcessOptions {
  std::string stdin_path = "/dev/null";
  bool discard_stdout = false;  // standard output to /dev/null, not captured
  std::vector<int> closed;      // of the descriptors 0, 1 and 2, closed when the program starts
  int stderr_unread_ms = 0;     // standard error's first bytes are left unread this long, as a
                                // busy reader leaves them
  rlim_t address_space = RLIM_INFINITY;
  int terminate_after_ms = -1;  // a SIGTERM this long after the start
  int hang_seconds = 30;        // a safety bound: a hung program fails the test
  // Polled while the program runs; once it holds, the program gets one SIGINT. The program then
  // runs in a session of its own, without a terminal to ask: the SIGINT is a confirmed abort.
  std::function<bool()> interrupt_when;
};

// Runs a program with arguments, extra environment settings ("NAME=value"; "NAME=" with nothing
// after the name removes the variable; a later setting of a name wins) and a working directory;
// output is captured through pipes.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, const std::string& cwd,
                         const ProcessOptions& options);
// The same with standard input from the named file (empty unless given).
inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<std::string>& env, const std::string& cwd,
                                const std::string& stdin_path = "/dev/null") {
  ProcessOptions options;
  options.stdin_path = stdin_path;
  return RunProcess(program, args, env, cwd, options);
}

// A fresh temporary directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace keldo::test
