/*
 * Tests the client-address helpers. CanonicalAddress turns text into one normal address form, or
 * nullopt when it is not an address. TrustedProxies collects single addresses and prefix networks
 * and answers Contains. ClientAddress picks the client from the peer and the forwarded-for list,
 * using those proxies.
 */
#include "server/net/client_address.h"

#include <gtest/gtest.h>

namespace {

TEST(ClientAddress, ReadsAddressesInTheirUsualForm) {
  EXPECT_EQ(CanonicalAddress("127.0.0.1"), "127.0.0.1");
  // An IPv4-mapped IPv6 address comes out as plain IPv4. Hex digits are lowercased and a zero run
  // is shortened.
  EXPECT_EQ(CanonicalAddress("::ffff:192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(CanonicalAddress("2001:DB8:0::1"), "2001:db8::1");
  for (const char* bad : {"", "host.example.org", "192.0.2.1:80", "[::1]", "1.2.3", "unknown"})
    EXPECT_EQ(CanonicalAddress(bad), std::nullopt) << bad;
}

TEST(ClientAddress, TrustsAddressesAndNetworks) {
  TrustedProxies proxies;
  std::string error;
  // Only the last spec is refused, because of the suffix after its prefix length. The four before
  // it form the set that the cases below check.
  for (const char* spec : {"127.0.0.1", "10.1.0.0/16", "192.0.2.128/25", "2001:db8::/32", "0.0.0.0/0x"}) {
    const bool added = proxies.Add(spec, error);
    EXPECT_EQ(added, std::string(spec) != "0.0.0.0/0x") << spec;
  }
  for (const char* bad : {"nginx", "10.0.0.0/33", "::/129", "10.0.0.0/", "1.2.3.4/-1"})
    EXPECT_FALSE(proxies.Add(bad, error)) << bad;
  struct Case {
    const char* address;
    bool trusted;
  };
  // A /25 covers .128 to .255, so .127 falls outside. A mapped form matches its IPv4 entry.
  const Case cases[] = {
      {"127.0.0.1", true},       {"127.0.0.2", false},       {"10.1.255.3", true},     {"10.2.0.1", false},
      {"192.0.2.128", true},     {"192.0.2.255", true},      {"192.0.2.127", false},   {"2001:db8:9::1", true},
      {"2001:db9::1", false},    {"::ffff:127.0.0.1", true}, {"not an address", false},
  };
  for (const Case& c : cases) EXPECT_EQ(proxies.Contains(c.address), c.trusted) << c.address;
}

TEST(ClientAddress, BelievesForwardedAddressesOnlyFromTrustedProxies) {
  TrustedProxies proxies;
  std::string error;
  ASSERT_TRUE(proxies.Add("127.0.0.1", error));
  ASSERT_TRUE(proxies.Add("10.0.0.0/8", error));
  struct Case {
    const char* peer;
    const char* forwardedFor;
    const char* client;
  };
  // The list is read right to left and trusted proxies are skipped. The first other readable entry
  // is the client. When the list ends or an entry is unreadable, the last proxy passed is taken.
  const Case cases[] = {
      {"192.0.2.9", "203.0.113.5", "192.0.2.9"},        // not a proxy: the header is ignored
      {"127.0.0.1", "", "127.0.0.1"},                   // a proxy that names nobody
      {"127.0.0.1", "203.0.113.5", "203.0.113.5"},
      {"127.0.0.1", " 198.51.100.1 , 203.0.113.5 ", "203.0.113.5"},  // the left part is the client's own text
      {"127.0.0.1", "203.0.113.5, 10.0.0.2", "203.0.113.5"},         // past our own proxies
      {"127.0.0.1", "10.0.0.3, 10.0.0.2", "10.0.0.3"},               // only proxies: the farthest
      {"127.0.0.1", "garbage, 10.0.0.2", "10.0.0.2"},
      {"127.0.0.1", "::ffff:203.0.113.5", "203.0.113.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClientAddress(c.peer, c.forwardedFor, proxies), c.client) << c.peer << " / " << c.forwardedFor;
  EXPECT_EQ(ClientAddress("127.0.0.1", "203.0.113.5", TrustedProxies()), "127.0.0.1") << "no proxies trusted";
}

}  // namespace
