#include "platform/iconv_handle.h"

#include <iconv.h>

namespace keldo {
namespace {

const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

iconv_t Descriptor(void* descriptor) { return static_cast<iconv_t>(descriptor); }

}  // namespace

IconvHandle::IconvHandle(const std::string& to, const std::string& from) {
  const iconv_t descriptor = iconv_open(to.c_str(), from.c_str());
  if (descriptor != kFailed) descriptor_ = descriptor;
}

IconvHandle::~IconvHandle() {
  if (descriptor_ != nullptr) iconv_close(Descriptor(descriptor_));
}

bool IconvHandle::Opens(const std::string& to, const std::string& from) {
  return IconvHandle(to, from).is_open();
}

std::size_t IconvHandle::Convert(char** in, std::size_t* in_left, char** out,
                                 std::size_t* out_left) const {
  return iconv(Descriptor(descriptor_), in, in_left, out, out_left);
}

void IconvHandle::Reset() const {
  iconv(Descriptor(descriptor_), nullptr, nullptr, nullptr, nullptr);
}

void IconvHandle::Finish(char** out, std::size_t* out_left) const {
  iconv(Descriptor(descriptor_), nullptr, nullptr, out, out_left);
}

}  // namespace keldo
