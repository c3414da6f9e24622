/*
 * Owns one iconv conversion and gives it to callers as plain calls that need no iconv types.
 * Convert, Reset and Finish pass the handle on unchecked, so callers test is_open() first.
 */
#include "platform/iconv_handle.h"

#include <iconv.h>

namespace keldo {
namespace {

// iconv_open reports failure with this value and not with null; the constructor leaves conversion_
// unset for it, so null alone means closed.
const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

iconv_t Conversion(void* conversion) { return static_cast<iconv_t>(conversion); }

}  // namespace

IconvHandle::IconvHandle(const std::string& to, const std::string& from) {
  const iconv_t conversion = iconv_open(to.c_str(), from.c_str());
  if (conversion != kFailed) conversion_ = conversion;
}

IconvHandle::~IconvHandle() {
  if (conversion_ != nullptr) iconv_close(Conversion(conversion_));
}

// The temporary handle closes its conversion again before this returns.
bool IconvHandle::Opens(const std::string& to, const std::string& from) {
  return IconvHandle(to, from).is_open();
}

std::size_t IconvHandle::Convert(char** in, std::size_t* in_left, char** out,
                                 std::size_t* out_left) const {
  return iconv(Conversion(conversion_), in, in_left, out, out_left);
}

void IconvHandle::Reset() const {
  iconv(Conversion(conversion_), nullptr, nullptr, nullptr, nullptr);
}

void IconvHandle::Finish(char** out, std::size_t* out_left) const {
  iconv(Conversion(conversion_), nullptr, nullptr, out, out_left);
}

}  // namespace keldo
