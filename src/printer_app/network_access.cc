/*
 * Decides whether a host name stays on this machine and whether a client's request may proceed.
 * AuthorizeClient lets the open IPP operations through without credentials; for the rest it checks
 * the Basic credentials against the user list.
 */
#include "printer_app/network_access.h"

#include <arpa/inet.h>

#include <algorithm>
#include <string>

namespace keldo {
namespace {

constexpr ipp_op_t kOpenOperations[] = {
    IPP_OP_PRINT_JOB, IPP_OP_VALIDATE_JOB, IPP_OP_CREATE_JOB,         IPP_OP_SEND_DOCUMENT,
    IPP_OP_CLOSE_JOB, IPP_OP_GET_JOBS,     IPP_OP_GET_JOB_ATTRIBUTES,
};

}  // namespace

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost") return true;
  std::string address(host);
  if (address.size() > 2 && address.front() == '[' && address.back() == ']') {
    address = address.substr(1, address.size() - 2);
  }
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool IsOpenToAll(ipp_op_t operation) {
  return std::find(std::begin(kOpenOperations), std::end(kOpenOperations), operation) !=
         std::end(kOpenOperations);
}

http_status_t AuthorizeClient(pappl_client_t* client, const char*, gid_t, void* data) {
  ipp_t* request = papplClientGetRequest(client);
  // A request without an IPP message, such as one for a web page, has no operation to match and
  // goes on to the credentials.
  if (request != nullptr && IsOpenToAll(ippGetOperation(request))) return HTTP_STATUS_CONTINUE;
  // A missing header is read as an empty one.
  const char* header = httpGetField(papplClientGetHTTP(client), HTTP_FIELD_AUTHORIZATION);
  const std::optional<BasicCredentials> credentials =
      BasicCredentialsOf(header != nullptr ? header : "");
  if (!credentials) return HTTP_STATUS_UNAUTHORIZED;
  const auto& users = *static_cast<const std::vector<WebUser>*>(data);
  if (!PasswordMatches(users, credentials->name, credentials->password)) {
    // Not the name itself: it is whatever the client sent.
    papplLogClient(client, PAPPL_LOGLEVEL_WARN, "A user name and password that do not match.");
    return HTTP_STATUS_UNAUTHORIZED;
  }
  // Set only after the password matched, so the job and log never carry an unproved name.
  papplClientSetUsername(client, credentials->name.c_str());
  papplLogClient(client, PAPPL_LOGLEVEL_INFO, "Authenticated as \"%s\".",
                 credentials->name.c_str());
  return HTTP_STATUS_CONTINUE;
}

}  // namespace keldo
