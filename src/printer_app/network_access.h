#pragma once

#include <pappl/pappl.h>

#include <string_view>
#include <vector>

#include "printer_app/web_users.h"

namespace keldo {

// Whether a listen-hostname names the loopback only: localhost, 127.0.0.0/8 or ::1. Any other
// name or address opens the server to a network, which then needs its password file.
bool IsLoopbackHost(std::string_view host);

// Whether an IPP operation is one that anyone who reaches the printer may send: printing and
// reading the jobs. Everything else (the web pages that change something, adding, changing and
// deleting printers, cancelling) needs a user of the password file.
bool IsOpenToAll(ipp_op_t operation);

// PAPPL's authentication callback on the network: data is the std::vector<WebUser> of the
// password file. PAPPL calls it only over TLS (it asks for an upgrade first).
http_status_t AuthorizeClient(pappl_client_t* client, const char* group, gid_t group_id,
                              void* data);

}  // namespace keldo
