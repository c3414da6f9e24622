#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace keldo {

// A line for the printer: margin blanks, text or graphics commands, any byte value, NUL included.
// Like a string, except that room the caller asks for (Extend) is not filled first: a bar line
// grows by a kilobyte or more a barcode, all of it copied in from kept symbols at once. The
// string limit is the callers' to keep.
class PrintLine {
 public:
  PrintLine() = default;
  explicit PrintLine(std::string_view bytes) { append(bytes); }
  PrintLine(std::size_t count, char byte) { append(count, byte); }
  PrintLine(const PrintLine& other) : PrintLine(std::string_view(other)) {}
  PrintLine& operator=(const PrintLine& other);
  PrintLine(PrintLine&& other) noexcept;
  PrintLine& operator=(PrintLine&& other) noexcept;
  ~PrintLine() = default;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  char operator[](std::size_t i) const { return bytes_[i]; }
  operator std::string_view() const { return {bytes_.get(), size_}; }
  friend bool operator==(const PrintLine& line, std::string_view bytes) {
    return std::string_view(line) == bytes;
  }

  void clear() { size_ = 0; }  // the storage stays for the next line
  // Adds count bytes, unwritten, for the caller to write every one of them before the line is
  // read; returns where they start.
  char* Extend(std::size_t count) {
    if (count > capacity_ - size_) Grow(count);
    char* const added = bytes_.get() + size_;
    size_ += count;
    return added;
  }
  // A short append (a datum, a margin, a field's blanks: once or twice an item in file mode) is
  // written inline when the storage has room, without a call.
  void append(std::string_view bytes) {
    const std::size_t count = bytes.size();
    if (count - 1 < kShortCopy && count <= capacity_ - size_) {
      CopyShort(bytes_.get() + size_, bytes.data(), count);
      size_ += count;
      return;
    }
    if (count != 0) std::memcpy(Extend(count), bytes.data(), count);
  }
  void append(std::size_t count, char byte) {
    // One fill of fixed size into the storage past the end; the bytes past count are not part of
    // the line, and Extend gives them out again unwritten.
    if (count <= kShortFill && kShortFill <= capacity_ - size_) {
      std::memset(bytes_.get() + size_, byte, kShortFill);
      size_ += count;
      return;
    }
    if (count != 0) std::memset(Extend(count), byte, count);
  }
  void push_back(char byte) { *Extend(1) = byte; }
  // Drops the bytes from size on; size is at most size().
  void Truncate(std::size_t size) { size_ = size; }

 private:
  static constexpr std::size_t kShortCopy = 16;
  static constexpr std::size_t kShortFill = 32;

  // Copies count bytes, 1 to kShortCopy, as at most two overlapping loads and stores a side.
  static void CopyShort(char* out, const char* in, std::size_t count) {
    if (count >= 8) {
      CopyWord<std::uint64_t>(out, in);
      CopyWord<std::uint64_t>(out + count - 8, in + count - 8);
    } else if (count >= 4) {
      CopyWord<std::uint32_t>(out, in);
      CopyWord<std::uint32_t>(out + count - 4, in + count - 4);
    } else {
      out[0] = in[0];
      out[count / 2] = in[count / 2];
      out[count - 1] = in[count - 1];
    }
  }
  template <typename Word>
  static void CopyWord(char* out, const char* in) {
    Word word;
    std::memcpy(&word, in, sizeof word);
    std::memcpy(out, &word, sizeof word);
  }
  // Makes room for more bytes, at least doubling the storage.
  void Grow(std::size_t more);

  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace keldo
