/*
 * Offers the printer device files that are present and registers the file and socket schemes with
 * callbacks that do no input or output. Opening succeeds, so that a job can start, while reads and
 * writes report failure.
 */
#include "printer_app/devices.h"

#include <glob.h>
#include <pappl/pappl.h>

#include <string>

#include "printer_app/destination.h"

namespace keldo {
namespace {

// The kernel's printer device files that are present, as file: URIs.
bool ListPrinterDevices(pappl_device_cb_t cb, void* data, pappl_deverror_cb_t, void*) {
  for (const char* pattern : {"/dev/usb/lp*", "/dev/lp*"}) {
    glob_t found{};
    if (glob(pattern, 0, nullptr, &found) == 0) {
      for (std::size_t i = 0; i < found.gl_pathc; ++i) {
        const std::string path = found.gl_pathv[i];
        // The glob's star also matches names that do not end in a number; the check keeps the list
        // to paths that DestinationOf accepts later.
        if (!IsPrinterDevicePath(path)) continue;
        const std::string uri = "file://" + path;
        // A true result from the callback means that it has its device, so the listing stops there
        // and frees the matches first.
        if (cb(("Printer device " + path).c_str(), uri.c_str(), "", data)) {
          globfree(&found);
          return true;
        }
      }
    }
    globfree(&found);
  }
  return false;
}

bool OpenStandIn(pappl_device_t*, const char*, const char*) { return true; }
void CloseStandIn(pappl_device_t*) {}
ssize_t ReadStandIn(pappl_device_t*, void*, size_t) { return -1; }
ssize_t WriteStandIn(pappl_device_t*, const void*, size_t) { return -1; }

}  // namespace

void RegisterKeldoDevices() {
  papplDeviceAddScheme("file", PAPPL_DEVTYPE_CUSTOM_LOCAL, ListPrinterDevices, OpenStandIn,
                       CloseStandIn, ReadStandIn, WriteStandIn, nullptr, nullptr);
  // With no list callback, socket printers are not discovered: their URI has to be given.
  papplDeviceAddScheme("socket", PAPPL_DEVTYPE_CUSTOM_NETWORK, nullptr, OpenStandIn, CloseStandIn,
                       ReadStandIn, WriteStandIn, nullptr, nullptr);
}

}  // namespace keldo
