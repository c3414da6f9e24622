/*
 * Binds libcups at run time: opens the library, looks up each function by name and fills one table
 * of pointers. Callers get either the full table or null, and the outcome of the first call holds
 * for the whole process.
 */
#include "platform/linux/cups_library.h"

#include <dlfcn.h>

namespace keldo {
namespace {

// The pointer type is deduced from the table's field, so the cast follows the declaration in the
// CUPS header.
template <typename Function>
bool Resolve(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  return function != nullptr;
}

CupsLibrary* Load() {
  void* handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  static CupsLibrary library;  // filled once, then only read; the library stays loaded
  // The chain stops at the first name not found, and a partly filled table is then never handed
  // out.
  const bool complete = Resolve(handle, "cupsLastError", library.lastError) &&
                        Resolve(handle, "cupsSetPasswordCB2", library.setPasswordCB2) &&
                        Resolve(handle, "httpConnect2", library.httpConnect2) &&
                        Resolve(handle, "cupsServer", library.server) &&
                        Resolve(handle, "ippPort", library.ippPort) &&
                        Resolve(handle, "cupsEncryption", library.encryption) &&
                        Resolve(handle, "cupsGetNamedDest", library.getNamedDest) &&
                        Resolve(handle, "cupsFreeDests", library.freeDests) &&
                        Resolve(handle, "cupsCreateJob", library.createJob) &&
                        Resolve(handle, "cupsStartDocument", library.startDocument) &&
                        Resolve(handle, "cupsCancelJob2", library.cancelJob2) &&
                        Resolve(handle, "cupsWriteRequestData", library.writeRequestData) &&
                        Resolve(handle, "httpSetTimeout", library.httpSetTimeout) &&
                        Resolve(handle, "cupsFinishDocument", library.finishDocument) &&
                        Resolve(handle, "httpClose", library.httpClose);
  return complete ? &library : nullptr;
}

}  // namespace

const CupsLibrary* LoadCupsLibrary() {
  // Load runs once, even when threads call together; a null result is kept too, so a failed load
  // is not tried again.
  static const CupsLibrary* const library = Load();
  return library;
}

}  // namespace keldo
