#pragma once

#include <cstdint>
#include <string_view>

namespace keldo {

// The subsystem that met a failure; it names the module in the error report.
enum class Module : std::uint16_t {
  kRun = 1,
  kSettings = 2,
  kBarcode = 3,
  kPrinter = 4,
  kPlatform = 5,
};

// The one way a failure ends the run: it carries the error number and is reported once, at the
// top of the run, in the fixed layout.
class RunError {
 public:
  RunError(int number, Module module, std::uint16_t step)
      : number_(number), module_(module), step_(step) {}

  int number() const { return number_; }
  Module module() const { return module_; }
  std::uint16_t step() const { return step_; }

 private:
  int number_;
  Module module_;
  std::uint16_t step_;
};

// A run that ends without a report: a declined dialogue, a confirmed abort, a break or a signal.
// It leaves through the same unwinding as a RunError, so files are closed and the console is
// given back on every way out.
class RunStop {
 public:
  enum class Reason { kDeclined, kAborted, kBreak, kTerminated, kHangUp };

  explicit RunStop(Reason reason) : reason_(reason) {}
  Reason reason() const { return reason_; }
  int exit_status() const;

 private:
  Reason reason_;
};

inline int RunStop::exit_status() const {
  switch (reason_) {
    case Reason::kDeclined: return 0;
    case Reason::kAborted:
    case Reason::kBreak: return 130;
    case Reason::kTerminated: return 143;
    case Reason::kHangUp: return 129;
  }
  return 1;
}

// Error numbers met by the system.
namespace error {
inline constexpr int kIllegalArgument = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace error

// One string (an item, a text line, a bar line) is held to this many bytes.
inline constexpr std::size_t kStringLimit = std::size_t{16} << 20;

}  // namespace keldo
