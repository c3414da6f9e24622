/*
 * Starts a program with a controlled environment and descriptors, passes on what it writes to
 * standard error, and waits for its end. RunChild makes a pipe, spawns the child with its write
 * end as descriptor 2, and lets Supervise read the other end until it closes. Only then is the
 * child waited for, so its last messages are handed on before its status is returned. The
 * callbacks run on the calling thread, which is blocked throughout.
 */
#include "printer_app/job_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace keldo {
namespace {

// How often a running child's job is looked at for a cancel.
constexpr int kCancelPollMs = 100;

// Entries are compared by their first six characters, so an inherited KELDO_CHECK is dropped while
// PATH stays. The command's own settings are added after this, and so are not filtered.
std::vector<std::string> EnvironmentOf(const ChildCommand& command) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "KELDO_", 6) != 0) environment.emplace_back(*entry);
  }
  for (const auto& [name, value] : command.settings) environment.push_back(name + "=" + value);
  return environment;
}

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged until
// the spawn returns. The null at the end is how posix_spawn finds the end of the list.
std::vector<char*> PointersOf(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The child's file descriptors and signals: a clean start whatever the server's thread holds.
class SpawnSetup {
 public:
  SpawnSetup(int error_pipe, const std::string& output_file) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    if (output_file.empty()) {
      posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
    } else {
      posix_spawn_file_actions_addopen(&actions_, 1, output_file.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // The copy made as descriptor 2 is not close-on-exec, so it stays open in the program while
    // both original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions_, error_pipe, 2);
    posix_spawnattr_init(&attributes_);
    sigset_t signals;
    // An empty mask leaves no signal blocked, so the SIGTERM of a cancel reaches the child even if
    // the calling thread blocks it. The full set below then puts signals back to their default
    // actions.
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// Hands on every whole line of what was read; a last line without its line end at the end.
void TakeLines(std::string& pending, const ChildWatch& watch, bool at_end) {
  // With "ab\ncd" pending, "ab" is handed on without its line end and "cd" stays for the next read
  // to complete. The erase comes once, after the loop, so the positions found stay valid.
  std::size_t start = 0;
  for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
    watch.line(pending.substr(start, end - start));
  }
  pending.erase(0, start);
  if (at_end && !pending.empty()) {
    watch.line(pending);
    pending.clear();
  }
}

// Reads the child's standard error to its end, sending SIGTERM once when the job is cancelled.
bool Supervise(pid_t child, int error_fd, const ChildWatch& watch) {
  bool cancelled = false;
  std::string pending;
  char buffer[4096];
  for (;;) {
    // Looked at before each wait, so a cancel is noticed within about 100 ms even when the child
    // is silent. The loop goes on after the signal, to take the messages the child writes while it
    // ends.
    if (!cancelled && watch.cancelled()) {
      cancelled = true;
      ::kill(child, SIGTERM);
    }
    pollfd ready{error_fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, kCancelPollMs);
    if (polled < 0 && errno != EINTR) break;
    // A timeout or an interrupted wait has nothing to read, but goes round again to look for a
    // cancel.
    if (polled <= 0) continue;
    const ssize_t got = ::read(error_fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero means that no process holds the write end any more.
    if (got <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(got));
    TakeLines(pending, watch, false);
  }
  TakeLines(pending, watch, true);
  return cancelled;
}

// An exit with 2 gives 2; an end by SIGTERM, signal 15, gives 128 + 15 = 143.
int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return 1;
}

}  // namespace

ChildEnd RunChild(const ChildCommand& command, const ChildWatch& watch) {
  ChildEnd end;
  int error_pipe[2];
  // Close-on-exec, so that a child started by another job's thread meanwhile holds no end of it.
  if (::pipe2(error_pipe, O_CLOEXEC) != 0) {
    end.failure = std::string("pipe: ") + std::strerror(errno);
    return end;
  }
  std::vector<std::string> arguments = command.arguments;
  std::vector<std::string> environment = EnvironmentOf(command);
  const std::vector<char*> argv = PointersOf(arguments);
  const std::vector<char*> envp = PointersOf(environment);
  pid_t child = -1;
  int spawned = 0;
  {
    const SpawnSetup setup(error_pipe[1], command.output_file);
    spawned = ::posix_spawn(&child, argv[0], setup.actions(), setup.attributes(), argv.data(),
                            envp.data());
  }
  ::close(error_pipe[1]);
  // The parent's write end is closed by now; while it was open, the read loop would never see the
  // end of the pipe. posix_spawn returns its error number instead of setting errno.
  if (spawned != 0) {
    ::close(error_pipe[0]);
    end.failure = arguments[0] + ": " + std::strerror(spawned);
    return end;
  }
  end.cancelled = Supervise(child, error_pipe[0], watch);
  ::close(error_pipe[0]);
  int wait_status = 0;
  pid_t waited = -1;
  // Repeated when a signal interrupts it, so that the child is still collected and its status is
  // not lost.
  while ((waited = ::waitpid(child, &wait_status, 0)) < 0 && errno == EINTR) {
  }
  // A child whose end is not known never counts as printed.
  end.status = waited == child ? StatusOf(wait_status) : 1;
  return end;
}

}  // namespace keldo
