#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace keldo {

// A file read once from its start, with one byte of lookahead. The bytes arrive in blocks from
// the system; taking one byte is an inline step through the current block, never a call.
class ByteReader {
 public:
  static constexpr int kEnd = -1;

  virtual ~ByteReader() = default;

  // The next byte (0 to 255) without taking it, or kEnd when the file holds nothing more.
  int Peek() {
    if (next_ == end_ && !NextBlock()) return kEnd;
    return static_cast<unsigned char>(*next_);
  }
  // Takes the byte that Peek has just shown (not kEnd).
  void Skip() { ++next_; }
  // The rest of the current block (the next block when it is used up), taken whole; empty at
  // the end of the file. For a reader that reads another one, such as a converter.
  std::string_view TakeBlock() {
    if (next_ == end_ && !NextBlock()) return {};
    const std::string_view block(next_, static_cast<std::size_t>(end_ - next_));
    next_ = end_;
    return block;
  }
  // How far the file has been read: the bytes taken.
  std::uint64_t Position() const { return handed_ - static_cast<std::uint64_t>(end_ - next_); }
  // The file's size when it is known in advance (a regular file).
  virtual std::optional<std::uint64_t> Size() const { return std::nullopt; }

  // The line of the next byte, from 1, counted by line feeds: for what a diagnostic names. Each
  // byte is counted once, so asking for every item costs nothing more than asking once.
  std::size_t LineNumber() {
    lineFeeds_ += static_cast<std::size_t>(std::count(counted_, next_, '\n'));
    counted_ = next_;
    return lineFeeds_ + 1;
  }

 protected:
  // Makes the next block current with SetBlock; false at the end of the file. A failure to read
  // is thrown as a run error.
  virtual bool Refill() = 0;
  void SetBlock(const char* begin, const char* end) {
    counted_ = begin;
    next_ = begin;
    end_ = end;
    handed_ += static_cast<std::uint64_t>(end - begin);
  }

 private:
  // The block used up is counted before Refill, which may write the next one over it.
  bool NextBlock() {
    lineFeeds_ += static_cast<std::size_t>(std::count(counted_, end_, '\n'));
    counted_ = end_;
    return Refill();
  }

  const char* next_ = nullptr;
  const char* end_ = nullptr;
  const char* counted_ = nullptr;  // the bytes of the block before it are in lineFeeds_
  std::size_t lineFeeds_ = 0;
  std::uint64_t handed_ = 0;  // the bytes of all blocks so far
};

// Opening files by name; abstract so that the data file can be read from memory in tests.
class Files {
 public:
  virtual ~Files() = default;
  // The file of that name (CP932), opened for reading. A failure is thrown as the run error of
  // its message: 53 no such file, 76 no such directory, 64 a malformed or ambiguous name, 75 a
  // name that cannot be read (a directory, no permission).
  virtual std::unique_ptr<ByteReader> OpenForReading(std::string_view name) = 0;
};

}  // namespace keldo
