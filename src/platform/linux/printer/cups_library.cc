/*
 * Binds libcups at run time and hands out its calls as one table of function pointers. The first
 * request opens the library and looks up each symbol by name; later requests get the same answer,
 * be it the table or null. The table is given out only when complete, so a caller has one null
 * check to make and none for the single calls.
 */
#include "platform/linux/printer/cups_library.h"

#include <dlfcn.h>

namespace keldo {
namespace {

// The pointer type is taken from the field passed in. The cast checks nothing, so the name must be
// that of the function the field was declared from.
template <typename Function>
bool Resolve(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  return function != nullptr;
}

CupsLibrary* Load() {
  // RTLD_NOW makes a library with unresolvable functions fail here rather than in the middle of a
  // job; RTLD_LOCAL keeps its symbols out of later lookups.
  void* handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  static CupsLibrary library;  // filled once, then only read; the library stays loaded
  // The chain stops at the first missing symbol and leaves the fields after it null, so a partly
  // filled table must not get out. A field added to CupsLibrary needs its own entry here, or its
  // pointer stays null.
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
                        Resolve(handle, "httpClose", library.http_close) &&
                        Resolve(handle, "cupsLastErrorString", library.last_error_string) &&
                        Resolve(handle, "cupsUser", library.user) &&
                        Resolve(handle, "httpSeparateURI", library.separate_uri) &&
                        Resolve(handle, "ippNewRequest", library.ipp_new_request) &&
                        Resolve(handle, "ippAddString", library.ipp_add_string) &&
                        Resolve(handle, "ippAddStrings", library.ipp_add_strings) &&
                        Resolve(handle, "ippAddInteger", library.ipp_add_integer) &&
                        Resolve(handle, "ippAddBoolean", library.ipp_add_boolean) &&
                        Resolve(handle, "ippDelete", library.ipp_delete) &&
                        Resolve(handle, "ippFindAttribute", library.ipp_find_attribute) &&
                        Resolve(handle, "ippContainsString", library.ipp_contains_string) &&
                        Resolve(handle, "ippContainsInteger", library.ipp_contains_integer) &&
                        Resolve(handle, "ippGetInteger", library.ipp_get_integer) &&
                        Resolve(handle, "ippGetString", library.ipp_get_string) &&
                        Resolve(handle, "cupsDoRequest", library.do_request) &&
                        Resolve(handle, "cupsSendRequest", library.send_request) &&
                        Resolve(handle, "cupsGetResponse", library.get_response);
  return complete ? &library : nullptr;
}

}  // namespace

const CupsLibrary* LoadCupsLibrary() {
  // The static's initialiser runs once, even with several threads calling. A null is kept too: a
  // failed load is not tried again.
  static const CupsLibrary* const kLibrary = Load();
  return kLibrary;
}

}  // namespace keldo
