#include "cups/job_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/linux/files/file_errors.h"
#include "platform/run_error.h"

namespace keldo {
namespace {

// Reads another reader and keeps every block it hands over in a file. A failed write ends the
// keeping (its errno in *error), never the reading.
class KeepingReader final : public ByteReader {
 public:
  KeepingReader(std::unique_ptr<ByteReader> source, int kept_fd, int* error)
      : source_(std::move(source)), kept_fd_(kept_fd), error_(error) {}

 protected:
  bool Refill() override {
    const std::string_view block = source_->ReadRestOfBlock();
    if (block.empty()) return false;
    Keep(block);
    SetBlock(block.data(), block.data() + block.size());
    return true;
  }

 private:
  void Keep(std::string_view block) {
    for (std::size_t done = 0; done < block.size() && *error_ == 0;) {
      const ssize_t n = ::write(kept_fd_, block.data() + done, block.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) *error_ = errno;
      if (n > 0) done += static_cast<std::size_t>(n);
    }
  }

  std::unique_ptr<ByteReader> source_;
  int kept_fd_;
  int* error_;
};

int OpenOrThrow(const std::string& path) {
  int fd;
  while ((fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC)) < 0) {
    if (errno != EINTR) ThrowFileError(errno, FilePhase::kFile);
  }
  return fd;
}

int DuplicateOrThrow(int fd) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) ThrowFileError(errno, FilePhase::kFile);
  return copy;
}

std::optional<std::uint64_t> RegularSize(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

JobData::JobData(std::string path, int copies, std::string temp_dir)
    : path_(std::move(path)),
      copies_(copies),
      temp_dir_(temp_dir.empty() ? "/tmp" : std::move(temp_dir)),
      shown_path_(path_.empty() ? "standard input" : path_) {}

JobData::~JobData() {
  if (kept_fd_ >= 0) ::close(kept_fd_);
}

std::unique_ptr<ByteReader> JobData::NextCopy(StepBoundary& steps) {
  ++copy_;
  if (!path_.empty()) {
    const int fd = OpenOrThrow(path_);
    return DescriptorReader(fd, RegularSize(fd), steps);
  }
  if (copy_ > 1) {
    if (::lseek(kept_fd_, 0, SEEK_SET) != 0) ThrowFileError(errno, FilePhase::kRead);
    const int fd = DuplicateOrThrow(kept_fd_);
    return DescriptorReader(fd, RegularSize(fd), steps);
  }
  // A job's data never come from a terminal: nobody types them, and no key is read in a job.
  if (::isatty(STDIN_FILENO) == 1) {
    throw RunError(error::kDeviceUnavailable, Step::kDataFile,
                   "standard input is a terminal: name the data file, or print it through CUPS");
  }
  // Standard input stays open for the process: the reader closes its own descriptor of it.
  auto input = DescriptorReader(DuplicateOrThrow(STDIN_FILENO), std::nullopt, steps);
  if (kept_fd_ < 0) return input;
  return std::make_unique<KeepingReader>(std::move(input), kept_fd_, &keeping_error_);
}

void JobData::PrepareKeeping() {
  // A terminal on standard input is the first copy's own error.
  if (!path_.empty() || copies_ <= 1 || ::isatty(STDIN_FILENO) == 1) return;
  std::string name = temp_dir_ + "/keldo-cups-XXXXXX";
  kept_fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (kept_fd_ < 0) {
    keeping_error_ = errno;
    return;
  }
  ::unlink(name.c_str());
}

}  // namespace keldo
