#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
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
    kPaced,        // reads at a set rate, through a small receive buffer, to the stream's end
  };

  // A slow printer: its reading rate, and the receive buffer asked for before listening (the
  // kernel doubles it; SO_RCVBUF reads back what it gives).
  struct Pace {
    std::size_t bytes_per_second;
    int receive_buffer = 4096;
    // Never lets what it has not read, in its buffer and in the sender's queue (the sender is on
    // this machine), fall to its receive buffer or below, and reads nothing once the sender has
    // shut down: however the two kernels count their buffers, the sender's last bytes stay
    // unacknowledged, and its writes before them still go through.
    bool holds_back_the_end = false;
  };

  // family: AF_INET (127.0.0.1) or AF_INET6 (::1). Check ok() before use: ::1 may be missing.
  // reset_after: the delay of kResetAfter, from the accept.
  LoopbackListener(int family, Behaviour behaviour,
                   std::chrono::milliseconds reset_after = std::chrono::milliseconds(0));
  // A kPaced printer on 127.0.0.1.
  explicit LoopbackListener(Pace pace);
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

  // kPaced, while the thread runs: the bytes read so far; whether the stream has ended (its end,
  // a reset or an error); whether that end was a reset.
  std::size_t count() const { return count_; }
  bool ended() const { return ended_; }
  bool reset() const { return reset_; }
  // kPaced: reads nothing more from now on, and holds the connection open until the end.
  void StopReading() { stop_reading_ = true; }
  // The receive buffer that the kernel gave (SO_RCVBUF).
  int ReceiveBuffer() const;

 private:
  void Serve();
  void ReadPaced(int client);

  int family_;
  Behaviour behaviour_;
  std::chrono::milliseconds reset_after_;
  int fd_ = -1;
  int port_ = 0;
  int waiting_client_ = -1;  // kNeverAccept: the connection that fills the queue
  int stop_[2] = {-1, -1};   // a pipe: written to stop the thread
  std::string received_;
  Pace pace_{0};
  std::atomic<std::size_t> count_{0};
  std::atomic<bool> ended_{false};
  std::atomic<bool> reset_{false};
  std::atomic<bool> stop_reading_{false};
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
