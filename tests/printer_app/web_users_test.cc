/*
 * Tests the two parts of access control: who a user is, and what needs a user at all. For the
 * first, a users file is parsed into names and crypt(3) hashes, a Basic authorization header is
 * decoded into a name and password, and the password is checked against the hash. For the second,
 * host names are sorted into loopback or not, and IPP operations into open or closed. Hashes are
 * mostly made while the test runs, so their salts differ from run to run.
 */
#include "printer_app/web_users.h"

#include <crypt.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer_app/network_access.h"

namespace keldo {
namespace {

// A hash as the administrator makes it, by crypt(3) with a fresh salt of the given method.
std::string HashOf(const char* password, const char* method) {
  // With a count of 0 and no random bytes supplied, crypt_gensalt_rn uses the method's default
  // cost and draws the salt's randomness from the system.
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  EXPECT_NE(crypt_gensalt_rn(method, 0, nullptr, 0, salt, sizeof salt), nullptr) << method;
  crypt_data data{};
  const char* hash = crypt_r(password, salt, &data);
  EXPECT_NE(hash, nullptr);
  // The hash points into data, which ends with this function, so it is returned as a string copy.
  // The null check keeps a failed crypt_r from building a string from a null pointer.
  return hash != nullptr ? hash : "";
}

TEST(WebUsersTest, AFileOfUsersIsReadWithItsFaultsNamedByLine) {
  const std::string admin = HashOf("secret 1", "$6$");
  const std::string other = HashOf("other", "$y$");
  const std::string text =
      "# users who may change settings\n"
      "admin:" +
      admin +
      "\r\n"
      "\n"
      "  \n"
      "no colon here\n"
      ":" +
      admin +
      "\n"
      "des:abJnggxhB/yWI\n"
      "locked:!\n"
      "empty:\n"
      "other:" +
      other;  // no last newline
  std::vector<std::string> problems;
  const std::vector<WebUser> users = ParseWebUsers(text, problems);
  // Stops the test here on a wrong count, because the lines below index both users.
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].name, "admin");
  EXPECT_EQ(users[0].hash, admin);
  EXPECT_EQ(users[1].name, "other");
  EXPECT_EQ(users[1].hash, other);
  const std::string not_crypt = " is not a crypt(3) hash such as openssl passwd -6 makes";
  EXPECT_EQ(problems, (std::vector<std::string>{"line 5: not NAME:HASH", "line 6: not NAME:HASH",
                                                "line 7: the password of des" + not_crypt,
                                                "line 8: the password of locked" + not_crypt,
                                                "line 9: the password of empty" + not_crypt}));
}

TEST(WebUsersTest, OnlyTheUsersOwnPasswordMatches) {
  // One user for each of three hash methods, so the check must follow the method named in each
  // stored hash instead of assuming one.
  const std::vector<WebUser> users = {{"admin", HashOf("secret 1", "$6$")},
                                      {"other", HashOf("other", "$y$")},
                                      {"bcrypt", HashOf("b", "$2b$")}};
  // The last password is 10 bytes long with a NUL after "secret 1". crypt(3) reads a C string and
  // would see only the first 8 bytes, which are the right password, so the NUL has to be caught
  // separately.
  struct Case {
    std::string name;
    std::string password;
    bool matches;
  } cases[] = {
      {"admin", "secret 1", true},
      {"other", "other", true},
      {"bcrypt", "b", true},
      {"admin", "secret", false},
      {"admin", "secret 1 ", false},
      {"admin", "other", false},  // another user's password
      {"other", "secret 1", false},
      {"Admin", "secret 1", false},
      {"nobody", "secret 1", false},
      {"admin", "", false},
      {"admin", std::string("secret 1\0x", 10), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PasswordMatches(users, c.name, c.password), c.matches) << c.name << ":" << c.password;
  }
  // With no users configured, nobody matches.
  EXPECT_FALSE(PasswordMatches({}, "admin", "secret 1"));
}

TEST(WebUsersTest, BasicCredentialsAreDecoded) {
  struct Case {
    const char* header;
    bool valid;
    const char* name;
    const char* password;
  } cases[] = {
      {"Basic YWRtaW46c2VjcmV0IDE=", true, "admin", "secret 1"},  // admin:secret 1
      {"Basic  YWRtaW46c2VjcmV0IDE=  ", true, "admin", "secret 1"},
      {"Basic YWRtaW46OmE6", true, "admin", ":a:"},  // admin::a: (a password may hold colons)
      {"Basic YWRtaW46", true, "admin", ""},         // admin:
      {"Basic 44Om44O844K2OuODkeOCuQ==", true, "ユーザ", "パス"},
      {"Basic YWRtaW4=", false, "", ""},          // admin, no colon
      {"Basic OnNlY3JldA==", false, "", ""},      // :secret, no name
      {"Basic YWRt*W46c2VjcmV0", false, "", ""},  // not base64
      {"Basic YWRtaW46c", false, "", ""},         // a character short of a byte
      {"Bearer YWRtaW46c2VjcmV0IDE=", false, "", ""},
      {"basic", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<BasicCredentials> credentials = BasicCredentialsOf(c.header);
    // An assertion, not an expectation: the lines below dereference the optional, which must hold
    // a value by then. Cases expected to be invalid leave the loop body before that.
    ASSERT_EQ(credentials.has_value(), c.valid) << c.header;
    if (!c.valid) continue;
    EXPECT_EQ(credentials->name, c.name) << c.header;
    EXPECT_EQ(credentials->password, c.password) << c.header;
  }
}

TEST(NetworkAccessTest, OnlyLoopbackNamesKeepTheServerOffTheNetwork) {
  struct Case {
    const char* host;
    bool loopback;
  } cases[] = {
      {"localhost", true},
      {"127.0.0.1", true},
      {"127.1.2.3", true},
      {"::1", true},
      {"[::1]", true},
      {"*", false},
      {"0.0.0.0", false},
      {"::", false},
      {"10.99.0.1", false},
      {"128.0.0.1", false},
      {"::ffff:127.0.0.1", false},
      {"printers.example", false},
      {"localhost.", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
}

// Open operations are those that submit a job or look at jobs. Cancelling, holding or releasing a
// job is closed, as is changing printers or the system.
TEST(NetworkAccessTest, PrintingIsOpenAndEverythingElseNeedsAUser) {
  for (const ipp_op_t open : {IPP_OP_PRINT_JOB, IPP_OP_VALIDATE_JOB, IPP_OP_CREATE_JOB,
                              IPP_OP_SEND_DOCUMENT, IPP_OP_GET_JOBS, IPP_OP_GET_JOB_ATTRIBUTES}) {
    EXPECT_TRUE(IsOpenToAll(open)) << ippOpString(open);
  }
  for (const ipp_op_t closed :
       {IPP_OP_CANCEL_JOB, IPP_OP_CANCEL_JOBS, IPP_OP_CREATE_PRINTER, IPP_OP_DELETE_PRINTER,
        IPP_OP_SET_PRINTER_ATTRIBUTES, IPP_OP_SET_SYSTEM_ATTRIBUTES, IPP_OP_PAUSE_PRINTER,
        IPP_OP_SHUTDOWN_ALL_PRINTERS, IPP_OP_HOLD_JOB, IPP_OP_RELEASE_JOB}) {
    EXPECT_FALSE(IsOpenToAll(closed)) << ippOpString(closed);
  }
}

}  // namespace
}  // namespace keldo
