#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>

namespace keldo::test {

// A TCP printer on a loopback address, served by a thread of the test. Every wait of the thread is
// bounded, so a test that goes wrong ends instead of hanging.
class LoopbackListener {
 public:
  enum class Behaviour {
    kTakeAll,      // reads the whole stream, then closes its side, as a printer ends a job
    kCloseAtOnce,  // accepts and closes before reading anything
    kTakeNothing,  // accepts and reads nothing until the test stops it
    kNeverAccept,  // a full accept queue: further connects get no answer
    kResetAfter,   // accepts, reads nothing, and resets the connection after a delay
  };

  // family: AF_INET (127.0.0.1) or AF_INET6 (::1). Check ok() before use: ::1 may be missing.
  // reset_after: the delay of kResetAfter, from the accept.
  LoopbackListener(int family, Behaviour behaviour,
                   std::chrono::milliseconds reset_after = std::chrono::milliseconds(0));
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  bool ok() const { return fd_ >= 0; }
  int port() const { return port_; }
  // "127.0.0.1:PORT" or "[::1]:PORT", as it follows socket://.
  std::string Address() const;

  // Waits (bounded) for the thread: for kTakeAll, until the client ended its stream; for
  // kCloseAtOnce, until the connection is closed.
  void Finish();
  const std::string& received() const { return received_; }

 private:
  void Serve();

  int family_;
  Behaviour behaviour_;
  std::chrono::milliseconds reset_after_;
  int fd_ = -1;
  int port_ = 0;
  int waiting_client_ = -1;  // kNeverAccept: the connection that fills the queue
  int stop_[2] = {-1, -1};   // a pipe: written to stop the thread
  std::string received_;
  std::thread thread_;
};

// A loopback port on which nothing listens: bound, so nobody else takes it, but not listening,
// so a connect is refused.
class ClosedLoopbackPort {
 public:
  ClosedLoopbackPort();
  ~ClosedLoopbackPort();
  ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
  ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback port (127.0.0.1) that was free a moment ago, for a server that binds it itself.
int FreeLoopbackPort();
// True when something on 127.0.0.1 accepts a connection at the port.
bool LoopbackPortAnswers(int port);
// Waits until the server process answers at the loopback port: false when it ended first (pid is
// then -1, reaped) or the deadline passed.
bool ServerComesUp(pid_t& pid, int port, std::chrono::steady_clock::time_point deadline);

}  // namespace keldo::test
