#pragma once

namespace keldo {

// Registers the device schemes of keldo's printers, socket: and file: (the kernel's printer device
// files, offered when present), in place of PAPPL's own. They must come before PAPPL's first use
// of a device, so that its built-in schemes (which open the printer for each job and hold it,
// query it, or browse the network) are never added. A job's bytes are written by its child
// process through keldo's destinations, so the device PAPPL opens for a job only stands for the
// printer: it holds no connection, and writing to it fails.
void RegisterKeldoDevices();

}  // namespace keldo
