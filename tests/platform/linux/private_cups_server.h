#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace keldo::test {

// A CUPS scheduler of the test's own: cupsd on a free loopback port with a temporary ServerRoot,
// ServerBin, spool and logs, whose raw queues print through a capturing backend to files in that
// directory. Stopped and removed when destroyed.
class PrivateCupsServer {
 public:
  PrivateCupsServer();
  ~PrivateCupsServer();
  PrivateCupsServer(const PrivateCupsServer&) = delete;
  PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

  // Why the scheduler cannot run here (cupsd or lpadmin not installed); empty when it can.
  const std::string& missing() const { return missing_; }
  // Starts the scheduler and waits (bounded) until it answers; false with the log's end in
  // failure() otherwise.
  bool Start();
  const std::string& failure() const { return failure_; }
  // "127.0.0.1:PORT", for cupsSetServer or CUPS_SERVER.
  std::string Address() const;

  // A raw queue printing to the file Output(queue) reads.
  bool AddRawQueue(const std::string& queue);
  bool SetDefault(const std::string& queue);
  bool Reject(const std::string& queue);
  // The bytes the queue printed, once the scheduler has no active job left (bounded wait).
  std::string Output(const std::string& queue);

 private:
  bool Admin(const std::string& arguments);

  std::string missing_;
  std::string failure_;
  std::filesystem::path dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace keldo::test
