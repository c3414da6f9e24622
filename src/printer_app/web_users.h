#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// A user who may change the server's settings when it listens on the network, and the crypt(3)
// hash of the user's password.
struct WebUser {
  std::string name;
  std::string hash;
};

// The users of a password file: lines NAME:HASH, the hash as crypt(3) makes it (`openssl passwd
// -6`, `mkpasswd`); blank lines and lines that begin with # are passed over. Each other line adds
// a problem ("line N: ...") and no user.
std::vector<WebUser> ParseWebUsers(std::string_view text, std::vector<std::string>& problems);

// Whether NAME and PASSWORD are one of the users'.
bool PasswordMatches(const std::vector<WebUser>& users, std::string_view name,
                     std::string_view password);

// The user name and password that an HTTP Basic Authorization header carries.
struct BasicCredentials {
  std::string name;
  std::string password;
};

// Null when the header is not Basic, or its base64 or its NAME:PASSWORD is malformed.
std::optional<BasicCredentials> BasicCredentialsOf(std::string_view authorization);

}  // namespace keldo
