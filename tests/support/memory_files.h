#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "support/memory_platform.h"

namespace keldo::test {

// A file read from memory in blocks of block_size bytes, so that tests cross block ends inside
// items and line ends.
class MemoryReader final : public ByteReader {
 public:
  MemoryReader(std::string contents, std::size_t block_size)
      : contents_(std::move(contents)), block_size_(block_size) {}

  std::optional<std::uint64_t> Size() const override { return contents_.size(); }

 protected:
  bool Refill() override;

 private:
  std::string contents_;
  std::size_t block_size_;
  std::size_t handed_ = 0;
};

// Files held in memory by name (CP932). A name not held ends the run with error 53; a name in
// failures with the error number given there. Every open is marked "open file <name>" in the
// timeline.
class MemoryFiles final : public Files {
 public:
  explicit MemoryFiles(Timeline* timeline = nullptr) : timeline_(timeline) {}

  std::unique_ptr<ByteReader> OpenForReading(std::string_view name) override;
  bool IsFile(std::string_view name) override { return files.contains(name); }

  std::map<std::string, std::string, std::less<>> files;
  std::map<std::string, int, std::less<>> failures;
  std::vector<std::string> opened;
  std::size_t block_size = 3;

 private:
  Timeline* timeline_;
};

}  // namespace keldo::test
