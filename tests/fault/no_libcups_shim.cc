// A preloaded shim that makes the process one where libcups is not installed: a dlopen of
// libcups.so.2 fails as the loader fails for a library that is not there; every other dlopen goes
// ahead.
#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int mode) noexcept {
  using Dlopen = void* (*)(const char*, int);
  static const Dlopen kNext = reinterpret_cast<Dlopen>(::dlsym(RTLD_NEXT, "dlopen"));
  if (file != nullptr && std::strcmp(file, "libcups.so.2") == 0) return nullptr;
  return kNext(file, mode);
}
