#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace keldo {

// One open conversion of the system's converter (iconv on Linux), closed with its owner: the one
// place that opens, resets and closes one. It keeps the conversion opaque, so that a header that
// holds one needs no system header.
class IconvHandle {
 public:
  IconvHandle() = default;
  // Opens the conversion from `from` to `to`; is_open() tells whether the converter could.
  IconvHandle(const std::string& to, const std::string& from);
  ~IconvHandle();
  IconvHandle(IconvHandle&& other) noexcept
      : conversion_(std::exchange(other.conversion_, nullptr)) {}
  IconvHandle& operator=(IconvHandle&& other) noexcept {
    std::swap(conversion_, other.conversion_);
    return *this;
  }

  // True when the converter opens the conversion from `from` to `to`.
  static bool Opens(const std::string& to, const std::string& from);

  bool is_open() const { return conversion_ != nullptr; }

  // Converts as iconv(3) does, with its result and errno.
  std::size_t Convert(char** in, std::size_t* in_left, char** out, std::size_t* out_left) const;
  // Back to the initial shift state, after a sequence that did not convert.
  void Reset() const;
  // Writes what brings the output back to its initial shift state.
  void Finish(char** out, std::size_t* out_left) const;

 private:
  void* conversion_ = nullptr;  // null: not open
};

}  // namespace keldo
