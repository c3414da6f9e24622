#include "platform/linux/files/linux_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <utility>

#include "platform/linux/files/converting_reader.h"
#include "platform/linux/files/file_errors.h"
#include "platform/linux/files/name_lookup.h"
#include "platform/run_error.h"
#include "platform/safe_text.h"
#include "platform/warning.h"

namespace keldo {
namespace {

// Large enough that reading costs a system call per many thousand items.
constexpr std::size_t kReadBlock = 256 * 1024;

class FileReader final : public ByteReader {
 public:
  FileReader(int fd, std::optional<std::uint64_t> size, StepBoundary& steps)
      : fd_(fd), size_(size), steps_(steps), buffer_(std::make_unique<char[]>(kReadBlock)) {}
  ~FileReader() override { ::close(fd_); }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  std::optional<std::uint64_t> Size() const override { return size_; }

 protected:
  bool Refill() override {
    while (!ended_) {
      steps_.Check();  // a step boundary per block: an item of endless NUL bytes can be stopped
      const ssize_t n = ::read(fd_, buffer_.get(), kReadBlock);
      if (n > 0) {
        SetBlock(buffer_.get(), buffer_.get() + n);
        return true;
      }
      if (n == 0) {
        ended_ = true;  // a pipe or terminal is not read again after its end
      } else if (errno == EINTR) {
        steps_.Check();
      } else {
        ThrowFileError(errno, FilePhase::kRead);
      }
    }
    return false;
  }

 private:
  int fd_;
  std::optional<std::uint64_t> size_;
  StepBoundary& steps_;
  std::unique_ptr<char[]> buffer_;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<ByteReader> DescriptorReader(int fd, std::optional<std::uint64_t> size,
                                             StepBoundary& steps) {
  return std::make_unique<FileReader>(fd, size, steps);
}

LinuxFiles::LinuxFiles(const std::string& console_encoding, StepBoundary& steps,
                       std::string data_encoding, Diagnostics* diagnostics)
    : to_console_(console_encoding, "CP932"),
      from_console_("CP932", console_encoding),
      shown_from_console_("CP932", console_encoding, Unconvertible::kEscape),
      steps_(steps),
      data_encoding_(std::move(data_encoding)),
      diagnostics_(diagnostics) {}

std::unique_ptr<ByteReader> LinuxFiles::OpenForReading(std::string_view name) {
  if (name == "-") return OpenStandardInput();
  const std::string path = LookUpName(name, {to_console_, from_console_});
  int fd;
  while ((fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC)) < 0) {
    if (errno != EINTR) ThrowFileError(errno, FilePhase::kFile);
    steps_.Check();
  }
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  if (known && S_ISDIR(info.st_mode)) {
    ::close(fd);
    ThrowFileError(EISDIR, FilePhase::kFile);  // a directory opens, but holds no text to read
  }
  std::optional<std::uint64_t> size;
  if (known && S_ISREG(info.st_mode)) size = static_cast<std::uint64_t>(info.st_size);
  return Converted(std::make_unique<FileReader>(fd, size, steps_));
}

bool LinuxFiles::IsFile(std::string_view name) {
  std::string path;
  try {
    path = LookUpName(name, {to_console_, from_console_});
  } catch (const RunError&) {
    return false;  // no such file, or an ambiguous name
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::unique_ptr<ByteReader> LinuxFiles::OpenStandardInput() {
  if (::isatty(STDIN_FILENO) == 1) {
    // Nothing would end the data but a Ctrl+D, and the keys would share the terminal with them.
    throw RunError(error::kDeviceUnavailable, Step::kDataFile,
                   "standard input is a terminal: pipe or redirect the data file");
  }
  // A copy of the descriptor, so that closing the reader leaves descriptor 0 to the process.
  const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) ThrowFileError(errno, FilePhase::kFile);
  std::optional<std::uint64_t> size;
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular) {
    // A redirected file may have been read partly before keldo started: what is left counts.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= 0 && at <= info.st_size) size = static_cast<std::uint64_t>(info.st_size - at);
  }
  // A redirected file ends where it ends; a pipe ends when its writer does, which a Ctrl+C ends.
  standard_input_may_end_early_ = !regular;
  return Converted(std::make_unique<FileReader>(fd, size, steps_));
}

std::unique_ptr<ByteReader> LinuxFiles::Converted(std::unique_ptr<ByteReader> reader) {
  if (diagnostics_ == nullptr) return reader;
  std::string encoding = data_encoding_;
  if (!encoding.empty() && !IsUsableEncoding(encoding)) {
    diagnostics_->Warn("KELDO_DATA_ENCODING=" + SafeText(shown_from_console_.Convert(encoding)) +
                       ": unknown encoding, the data file is read as CP932");
    encoding.clear();
  }
  return std::make_unique<ConvertingReader>(std::move(reader), std::move(encoding), *diagnostics_);
}

void LinuxFiles::DataEnded() {
  if (!standard_input_may_end_early_ || !interrupt_answered_ || !interrupt_answered_()) return;
  if (diagnostics_ != nullptr) {
    Warning warning;
    warning.place.file = "-";  // the standard input, as the user names it
    warning.words =
        "the data may be cut short: the Ctrl+C answered N may have ended the program that writes "
        "them";
    diagnostics_->Warn(warning);
  }
  throw RunStop(RunStop::Reason::kAborted);
}

}  // namespace keldo
