#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/error_table.h"

namespace keldo {

// The one way a failure ends the run: it carries the error number, the failing step (whose
// address the report shows) and a detail line in English naming what failed. It is reported once,
// at the top of the run, in the fixed layout.
class RunError {
 public:
  // reason: why it failed, in CP932 (the system's reason where there is one); may be empty.
  RunError(int number, Step step, std::string reason = {})
      : number_(number), step_(step), detail_(std::move(reason)) {}

  int number() const { return number_; }
  Module module() const { return AddressOf(step_).module; }
  // The offset of the failing step's address within its module.
  std::uint16_t offset() const { return AddressOf(step_).offset; }
  Step failing_step() const { return step_; }
  // "WHAT: ...: REASON", from the outermost thing concerned to the reason (CP932).
  const std::string& detail() const { return detail_; }

  // True once something has been named in front of the reason.
  bool has_subject() const { return has_subject_; }

  // Names what the failure concerns, in front of what is already known.
  void AddSubject(std::string_view what) {
    if (what.empty()) return;
    detail_ = detail_.empty() ? std::string(what) : std::string(what) + ": " + detail_;
    has_subject_ = true;
  }

 private:
  int number_;
  Step step_;
  std::string detail_;
  bool has_subject_ = false;
};

// Runs call; a run error it throws is told what it concerns (what(), built only then) and goes on
// up to the one place that reports it.
template <typename What, typename Call>
decltype(auto) Concerning(What&& what, Call&& call) {
  try {
    return call();
  } catch (RunError& failure) {
    failure.AddSubject(what());
    throw;
  }
}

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

// One string (an item, a text line, a bar line) is held to this many bytes.
inline constexpr std::size_t kStringLimit = std::size_t{16} << 20;
static_assert(kStringLimit % (std::size_t{1} << 20) == 0, "the limit is named in whole MiB");

// The limit as the detail lines name it ("16 MiB"), made from kStringLimit.
inline std::string StringLimitText() { return std::to_string(kStringLimit >> 20) + " MiB"; }

// The detail line of a string over the limit: "WHAT: longer than 16 MiB".
inline std::string LongerThanTheLimit(std::string_view what) {
  return std::string(what) + ": longer than " + StringLimitText();
}

}  // namespace keldo
