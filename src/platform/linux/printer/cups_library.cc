#include "platform/linux/printer/cups_library.h"

#include <dlfcn.h>

namespace keldo {
namespace {

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  return function != nullptr;
}

CupsLibrary* Load() {
  void* handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  static CupsLibrary library;  // filled once, then only read; the library stays loaded
  const bool complete = Resolve(handle, "cupsLastError", library.last_error) &&
                        Resolve(handle, "cupsSetPasswordCB2", library.set_password_cb2) &&
                        Resolve(handle, "httpConnect2", library.http_connect2) &&
                        Resolve(handle, "cupsServer", library.server) &&
                        Resolve(handle, "ippPort", library.ipp_port) &&
                        Resolve(handle, "cupsEncryption", library.encryption) &&
                        Resolve(handle, "cupsGetNamedDest", library.get_named_dest) &&
                        Resolve(handle, "cupsFreeDests", library.free_dests) &&
                        Resolve(handle, "cupsCreateJob", library.create_job) &&
                        Resolve(handle, "cupsStartDocument", library.start_document) &&
                        Resolve(handle, "cupsCancelJob2", library.cancel_job2) &&
                        Resolve(handle, "cupsWriteRequestData", library.write_request_data) &&
                        Resolve(handle, "httpSetTimeout", library.http_set_timeout) &&
                        Resolve(handle, "cupsFinishDocument", library.finish_document) &&
                        Resolve(handle, "httpClose", library.http_close);
  return complete ? &library : nullptr;
}

}  // namespace

const CupsLibrary* LoadCupsLibrary() {
  static const CupsLibrary* const kLibrary = Load();
  return kLibrary;
}

}  // namespace keldo
