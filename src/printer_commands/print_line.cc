/*
 * Copies, moves and enlarges a line's storage, keeping size_ at or below capacity_.
 */
#include "printer_commands/print_line.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace keldo {

PrintLine& PrintLine::operator=(const PrintLine& other) {
  // Without this test, clear() would empty the line before it is copied onto itself.
  if (this != &other) {
    clear();
    append(other);
  }
  return *this;
}

// The source is left empty with no capacity, so its next append allocates.
PrintLine::PrintLine(PrintLine&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

PrintLine& PrintLine::operator=(PrintLine&& other) noexcept {
  bytes_ = std::move(other.bytes_);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  return *this;
}

void PrintLine::Grow(std::size_t more) {
  constexpr std::size_t kSmallest = 256;
  // With 200 of 256 bytes used, Grow(300) gives 512 and Grow(400) gives 600.
  const std::size_t capacity = std::max({size_ + more, 2 * capacity_, kSmallest});
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ != 0) std::memcpy(bytes.get(), bytes_.get(), size_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

}  // namespace keldo
