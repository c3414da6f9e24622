#pragma once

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
  std::string_view ReadRestOfBlock() {
    if (next_ == end_ && !Refill()) return {};  // its lines are the reader's, not counted here
    const std::string_view block(next_, static_cast<std::size_t>(end_ - next_));
    next_ = end_;
    return block;
  }
  // The bytes of the current block not yet taken, possibly none (Peek loads the next block):
  // for readers that scan a run of ordinary bytes at once instead of one Peek each.
  std::string_view Buffered() const { return {next_, static_cast<std::size_t>(end_ - next_)}; }
  // Takes the first count bytes of Buffered().
  void SkipBuffered(std::size_t count) { next_ += count; }
  // How far the file has been read: the bytes taken.
  std::uint64_t Position() const { return handed_ - static_cast<std::uint64_t>(end_ - next_); }
  // The file's size when it is known in advance (a regular file).
  virtual std::optional<std::uint64_t> Size() const { return std::nullopt; }
  // True when the bytes are the file's own, read as CP932 (no conversion), as the old machine
  // read every file.
  virtual bool ReadAsCp932() const { return true; }

  // The line of the byte at a position (from Position) of the current block, from 1, counted by
  // line feeds: for what a diagnostic names, so it costs a count through the block and only
  // when asked. A position before the block counts as the block's first line: an item that
  // began there holds no line feed unless it is quoted.
  std::size_t LineAt(std::uint64_t position) const {
    const std::uint64_t block_start = handed_ - static_cast<std::uint64_t>(end_ - begin_);
    const std::size_t offset =
        position > block_start ? static_cast<std::size_t>(position - block_start) : 0;
    return line_feeds_ + LineFeeds(begin_, begin_ + offset) + 1;
  }
  // The line of the next byte.
  std::size_t LineNumber() const { return LineAt(Position()); }

 protected:
  // Makes the next block current with SetBlock; false at the end of the file, with the last
  // block's bytes left as they are. A failure to read is thrown as a run error.
  virtual bool Refill() = 0;
  void SetBlock(const char* begin, const char* end) {
    begin_ = begin;
    next_ = begin;
    end_ = end;
    handed_ += static_cast<std::uint64_t>(end - begin);
  }

 private:
  // Counted in runs of 255 bytes with a byte-wide sum, which compilers turn into vector code: a
  // whole block costs a fraction of an instruction per byte.
  static std::size_t LineFeeds(const char* begin, const char* end) {
    std::size_t count = 0;
    while (end - begin >= 255) {
      unsigned char run = 0;
      for (int i = 0; i < 255; ++i) run = static_cast<unsigned char>(run + (begin[i] == '\n'));
      count += run;
      begin += 255;
    }
    for (; begin != end; ++begin) count += *begin == '\n' ? 1 : 0;
    return count;
  }

  // The block used up is counted before Refill, which may write the next one over it; at the end
  // of the file the last block stays, for LineAt.
  [[gnu::noinline]] bool NextBlock() {
    const std::size_t before = line_feeds_;
    line_feeds_ += LineFeeds(begin_, end_);
    if (Refill()) return true;
    line_feeds_ = before;
    return false;
  }

  const char* next_ = nullptr;
  const char* end_ = nullptr;
  const char* begin_ = nullptr;  // of the current block
  std::size_t line_feeds_ = 0;   // in the blocks before it
  std::uint64_t handed_ = 0;     // the bytes of all blocks so far
};

// Opening files by name; abstract so that the data file can be read from memory in tests.
class Files {
 public:
  virtual ~Files() = default;
  // The file of that name (CP932), opened for reading. A failure is thrown as the run error of
  // its message: 53 no such file, 76 no such directory, 64 a malformed or ambiguous name, 75 a
  // name that cannot be read (a directory, no permission). The name "-" is standard input.
  virtual std::unique_ptr<ByteReader> OpenForReading(std::string_view name) = 0;
  // Whether the name (CP932) is that of a file, no directory, as OpenForReading would look it
  // up; for a warning only, so nothing is opened. By default none is.
  virtual bool IsFile(std::string_view /*name*/) { return false; }
  // File mode has read the data file to its end. Data from standard input that an interrupt may
  // have cut short (its writer ended by the same Ctrl+C) end the run here, warned, as an abort.
  virtual void DataEnded() {}
};

}  // namespace keldo
