/*
 * Runs a program as a child process and collects its output, exit status and the way it ended.
 * RunProcess prepares the environment and arguments before the fork, redirects the descriptors in
 * the child, then loops in the parent over timers, signals and pipe reads until the child is
 * reaped. The temporary directory and the whole-file helpers serve the files such a run works on.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace keldo::test {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, const std::string& cwd,
                         const ProcessOptions& options) {
  int out_pipe[2];
  int err_pipe[2];
  // Close-on-exec keeps these descriptors out of the program; the copies dup2 makes on 1 and 2
  // lose the flag and stay open.
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe");
  }
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  // No user's configuration file of keldo reaches a test, unless the test names one.
  std::vector<std::string> settings{"XDG_CONFIG_HOME=/nonexistent/keldo-tests"};
  // The caller's settings come after the default, so an XDG_CONFIG_HOME among them replaces it.
  settings.insert(settings.end(), env.begin(), env.end());
  for (const std::string& setting : settings) {
    // The name keeps its '=', so "A=" does not match "AB=1". Each setting must contain one:
    // without it the name is empty and matches every entry.
    const std::string name = setting.substr(0, setting.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    if (setting.size() > name.size() || setting.back() != '=') environment.push_back(setting);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // These pointers borrow from the strings in environment, which must not change before the exec.
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    // Opened close-on-exec: only their copies on 0 and 1 reach the program.
    ::dup2(::open(options.stdin_path.c_str(), O_RDONLY | O_CLOEXEC), 0);
    ::dup2(options.discard_stdout ? ::open("/dev/null", O_WRONLY | O_CLOEXEC) : out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    // Closed only after the redirection, which would otherwise open 0, 1 or 2 again.
    for (const int fd : options.closed) ::close(fd);
    if (options.address_space != RLIM_INFINITY) {
      const rlimit space{options.address_space, options.address_space};
      ::setrlimit(RLIMIT_AS, &space);
    }
    if (options.interrupt_when) ::setsid();
    // The directory changes before the exec, so a relative program path counts from cwd. Status
    // 126 means the directory failed, 127 the exec.
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  // With the parent's write ends closed, a read can report the end once no other process holds the
  // pipe.
  ProcessResult result;
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed_ms = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  };
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_count = 2;
  bool terminated = false;
  bool interrupted = false;
  int wstatus = 0;
  // While standard error is held unread, poll passes over it (a negative descriptor).
  bool err_held = options.stderr_unread_ms > 0;
  long err_seen_ms = -1;  // when it was first found with bytes
  // The complement of a descriptor is negative and complementing again restores it: 5 becomes -6,
  // then 5. The pipe still counts in open_count, so the loop cannot finish while it is held.
  if (err_held) fds[1].fd = ~fds[1].fd;
  for (;;) {
    if (err_held && err_seen_ms < 0) {
      pollfd probe{~fds[1].fd, POLLIN, 0};
      // A hang-up also makes poll return 1, so closing standard error without writing starts the
      // clock too.
      if (::poll(&probe, 1, 0) == 1) err_seen_ms = elapsed_ms();
    }
    if (err_held && err_seen_ms >= 0 && elapsed_ms() - err_seen_ms >= options.stderr_unread_ms) {
      // WNOWAIT leaves the child to be reaped by waitpid below. While it still runs, waitid also
      // returns 0 but leaves si_pid at 0.
      siginfo_t ended{};
      result.ended_before_stderr_read =
          ::waitid(P_PID, pid, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid;
      fds[1].fd = ~fds[1].fd;
      err_held = false;
    }
    if (options.terminate_after_ms >= 0 && !terminated &&
        elapsed_ms() >= options.terminate_after_ms) {
      ::kill(pid, SIGTERM);
      terminated = true;
    }
    if (options.interrupt_when && !interrupted && options.interrupt_when()) {
      ::kill(pid, SIGINT);
      interrupted = true;
    }
    if (elapsed_ms() > options.hang_seconds * 1000L) {
      result.hung = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      break;
    }
    if (open_count == 0) {  // the program closed its output: its end is near
      if (::waitpid(pid, &wstatus, WNOHANG) == pid) break;
      ::usleep(10000);
      continue;
    }
    // The timeout bounds how late the checks above run, hence the shorter one while an interrupt
    // is awaited.
    if (::poll(fds, 2, options.interrupt_when && !interrupted ? 5 : 50) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      // Zero is the end of the pipe; a read error is treated the same way.
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  // Still held only when the time limit ended the loop; the negative value made the loop above
  // pass over it.
  if (err_held) ::close(~fds[1].fd);
  result.signalled = WIFSIGNALED(wstatus);
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return result;
}

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/keldo-test-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The overload with an error code does not throw on a failed removal, which would end the
  // process from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are flushed before the
  // function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace keldo::test
