#include "platform/linux/printer/socket_address.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

struct Case {
  const char* text;
  std::optional<SocketAddress> expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SocketAddressTest : public ::testing::TestWithParam<Case> {};

TEST_P(SocketAddressTest, ParsesHostAndPort) {
  EXPECT_EQ(ParseSocketAddress(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SocketAddressTest,
    ::testing::Values(
        // names and IPv4 addresses, with and without a port
        Case{"printer", SocketAddress{"printer", "9100", false}},
        Case{"printer:9101", SocketAddress{"printer", "9101", false}},
        Case{"127.0.0.1:1", SocketAddress{"127.0.0.1", "1", false}},
        Case{"10.0.0.7:65535", SocketAddress{"10.0.0.7", "65535", false}},
        // IPv6 in brackets (numeric only), and bare, which leaves no room for a port
        Case{"[::1]", SocketAddress{"::1", "9100", true}},
        Case{"[::1]:9101", SocketAddress{"::1", "9101", true}},
        Case{"::1", SocketAddress{"::1", "9100", false}},
        Case{"fe80::1:9100", SocketAddress{"fe80::1:9100", "9100", false}},
        // no host, no port after the colon, ports out of range or not decimal
        Case{"", std::nullopt}, Case{":9100", std::nullopt}, Case{"printer:", std::nullopt},
        Case{"printer:0", std::nullopt}, Case{"printer:65536", std::nullopt},
        Case{"printer:123456", std::nullopt}, Case{"printer:91a0", std::nullopt},
        Case{"printer:-1", std::nullopt}, Case{"[]:9100", std::nullopt}, Case{"[::1", std::nullopt},
        Case{"[::1]9100", std::nullopt}, Case{"[::1]:", std::nullopt}));

// The device gets the address as an authority: it reads back as the same address.
TEST(AuthorityOf, ReadsBackAsTheSameAddress) {
  for (const SocketAddress& address :
       {SocketAddress{"printer", "9100", false}, SocketAddress{"127.0.0.1", "1", false},
        SocketAddress{"::1", "9101", true}, SocketAddress{"fe80::1", "9100", false}}) {
    const auto read = ParseSocketAddress(AuthorityOf(address));
    ASSERT_TRUE(read.has_value()) << AuthorityOf(address);
    EXPECT_EQ(read->host, address.host);
    EXPECT_EQ(read->service, address.service);
  }
}

}  // namespace
}  // namespace keldo
