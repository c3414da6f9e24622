#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace keldo::test {

// A CUPS scheduler of the test's own: cupsd on a free loopback port with a temporary ServerRoot,
// ServerBin, spool and logs, whose raw queues print through a capturing backend to files in that
// directory. Programs and data files of a driver may be added before the start (laid out in its
// ServerBin and DataDir beside the system's own). Stopped and removed when destroyed.
class PrivateCupsServer {
 public:
  PrivateCupsServer();
  ~PrivateCupsServer();
  PrivateCupsServer(const PrivateCupsServer&) = delete;
  PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

  // Before Start: a program of the scheduler (kind "filter" or "backend"), or a file of its data
  // directory ("mime/x.types", "model/x/x.ppd"), as a link to target.
  void AddProgram(const std::string& kind, const std::string& name, const std::string& target);
  void AddDataFile(const std::string& relative, const std::string& target);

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
  // lpadmin with these arguments (the server named already).
  bool Admin(const std::string& arguments);
  // Waits (bounded) until the queue has no active job left; false when the wait ran out.
  bool WaitUntilIdle(const std::string& queue);
  // The scheduler's error log so far.
  std::string Log() const;
  bool SetDefault(const std::string& queue);
  bool Reject(const std::string& queue);
  // The bytes the queue printed, once the scheduler has no active job left (bounded wait).
  std::string Output(const std::string& queue);

 private:
  void LayOutDataDir() const;

  std::vector<std::pair<std::string, std::string>> programs_;    // kind/name, target
  std::vector<std::pair<std::string, std::string>> data_files_;  // relative, target
  std::string missing_;
  std::string failure_;
  std::filesystem::path dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace keldo::test
