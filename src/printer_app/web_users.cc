/*
 * Reads a password file into users and checks the name and password of an HTTP Basic header
 * against them. ParseWebUsers lets through only hashes that look like crypt(3) ones.
 * BasicCredentialsOf unpacks the header, and PasswordMatches hashes the password it carries again
 * to compare the results. Malformed input gives a problem text, a null or false, not an exception.
 */
#include "printer_app/web_users.h"

#include <crypt.h>

#include <memory>

namespace keldo {
namespace {

constexpr std::string_view kBasic = "Basic ";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// A crypt(3) hash of a method with a salt, such as $y$, $6$ or $2b$: the old DES hashes (and an
// empty or locked field) are not taken.
bool IsCryptHash(std::string_view hash) {
  // A second colon is refused too, so a line with further fields, as in a shadow file, does not
  // pass its tail off as part of the hash.
  return hash.size() > 3 && hash.front() == '$' && hash.find(':') == std::string_view::npos;
}

// The same length and bytes, in a time that does not tell where they differ.
bool SameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // Differences are gathered with OR, so one unequal byte anywhere leaves a bit set while the
    // loop still runs to the end.
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Each character adds six bits, and a byte is taken as soon as eight are waiting. For "QQ==", Q is
// 16: the bits become 16 * 64 + 16 = 1040 with a count of 12, and 1040 >> 4 gives 65, "A". The
// four bits left over are dropped.
std::optional<std::string> DecodedBase64(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  std::string decoded;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    const int value = Base64Value(c);
    if (value < 0) return std::nullopt;
    // Bits already used are shifted out at the top; unsigned arithmetic makes that well defined.
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      decoded.push_back(static_cast<char>((bits >> count) & 0xff));
    }
  }
  if (count >= 6) return std::nullopt;  // one character too many for whole bytes
  return decoded;
}

}  // namespace

std::vector<WebUser> ParseWebUsers(std::string_view text, std::vector<std::string>& problems) {
  std::vector<WebUser> users;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // The last line may lack its newline: then the whole rest is removed, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const size_t colon = line.find(':');
    const std::string where = "line " + std::to_string(number) + ": ";
    if (colon == 0 || colon == std::string_view::npos) {
      problems.push_back(where + "not NAME:HASH");
    } else if (!IsCryptHash(line.substr(colon + 1))) {
      problems.push_back(where + "the password of " + std::string(line.substr(0, colon)) +
                         " is not a crypt(3) hash such as openssl passwd -6 makes");
    } else {
      // A repeated name is not reported. Both entries are kept, and PasswordMatches looks at the
      // first alone.
      users.push_back({std::string(line.substr(0, colon)), std::string(line.substr(colon + 1))});
    }
  }
  return users;
}

bool PasswordMatches(const std::vector<WebUser>& users, std::string_view name,
                     std::string_view password) {
  // crypt_r reads a C string and would stop at a NUL, so "abc", NUL, "x" would otherwise count as
  // "abc".
  if (password.find('\0') != std::string_view::npos) return false;
  const std::string phrase(password);
  for (const WebUser& user : users) {
    if (user.name != name) continue;
    // crypt_data is large and the checks run in PAPPL's client threads: one for each check.
    const auto data = std::make_unique<crypt_data>();
    // The stored hash serves as the setting: crypt_r takes the method and salt from its beginning,
    // and the right password yields the same string again.
    const char* hashed = crypt_r(phrase.c_str(), user.hash.c_str(), data.get());
    return hashed != nullptr && SameBytes(hashed, user.hash);
  }
  return false;
}

std::optional<BasicCredentials> BasicCredentialsOf(std::string_view authorization) {
  if (authorization.substr(0, kBasic.size()) != kBasic) return std::nullopt;
  const std::optional<std::string> decoded =
      DecodedBase64(Trimmed(authorization.substr(kBasic.size())));
  if (!decoded) return std::nullopt;
  // The first colon ends the name, so "ann:a:b" is the user ann with the password "a:b". An empty
  // password is let through here, an empty name is not.
  const size_t colon = decoded->find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  return BasicCredentials{decoded->substr(0, colon), decoded->substr(colon + 1)};
}

}  // namespace keldo
