#pragma once

#include <cstddef>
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
  void append(std::string_view bytes) {
    if (!bytes.empty()) std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
  }
  void append(std::size_t count, char byte) {
    if (count != 0) std::memset(Extend(count), byte, count);
  }
  void push_back(char byte) { *Extend(1) = byte; }
  // Drops the bytes from size on; size is at most size().
  void Truncate(std::size_t size) { size_ = size; }

 private:
  // Makes room for more bytes, at least doubling the storage.
  void Grow(std::size_t more);

  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace keldo
