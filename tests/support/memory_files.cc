/*
 * Serves named in-memory files in small blocks, noting each open before it can fail.
 */
#include "support/memory_files.h"

#include <algorithm>

#include "platform/run_error.h"

namespace keldo::test {

bool MemoryReader::Refill() {
  if (handed_ == contents_.size()) return false;
  const std::size_t size = std::min(block_size_, contents_.size() - handed_);
  // The block points into contents_ without a copy; with block_size_ 3, seven bytes come as 3, 3
  // and 1.
  SetBlock(contents_.data() + handed_, contents_.data() + handed_ + size);
  handed_ += size;
  return true;
}

std::unique_ptr<ByteReader> MemoryFiles::OpenForReading(std::string_view name) {
  opened.emplace_back(name);
  if (timeline_ != nullptr) timeline_->push_back("open file " + std::string(name));
  // A planned failure wins over a held file of the same name.
  if (auto failure = failures.find(name); failure != failures.end()) {
    throw RunError(failure->second, Step::kDataFile, "refused");
  }
  auto file = files.find(name);
  if (file == files.end())
    throw RunError(error::kFileNotFound, Step::kDataFile, "No such file or directory");
  return std::make_unique<MemoryReader>(file->second, block_size);
}

}  // namespace keldo::test
