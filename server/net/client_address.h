// Who a request comes from. Behind a reverse proxy every connection comes
// from the proxy; the proxy names the client in X-Forwarded-For. That
// header is believed only from the proxies named here: anyone else could
// write any address into it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The usual text of an IP address (an IPv4 address mapped into IPv6 as
// plain IPv4), or nothing when the text is not an address.
std::optional<std::string> CanonicalAddress(std::string_view text);

// Whether the address is one of this computer's own (127.0.0.0/8, ::1).
bool IsLoopback(std::string_view address);

// A set of addresses and networks: the trusted proxies, the block list.
class AddressNetworks {
 public:
  // Adds an address ("127.0.0.1", "::1") or a network ("10.0.0.0/8");
  // false with the reason when it is neither.
  bool Add(std::string_view spec, std::string& error);
  bool Contains(std::string_view address) const;
  bool Empty() const { return networks_.empty(); }

  // The usual text of an address or network ("2001:DB8::1/32" as
  // "2001:db8::/32"; an address alone has no "/BITS"), or nothing when the
  // text is neither.
  static std::optional<std::string> Canonical(std::string_view spec);

 private:
  struct Network {
    bool v6 = false;
    std::array<std::uint8_t, 16> bytes{};
    int prefixBits = 0;
  };
  static std::optional<Network> Parse(std::string_view spec, std::string& error);
  std::vector<Network> networks_;
};

// Whose X-Forwarded-For is believed.
using TrustedProxies = AddressNetworks;

// The client's address: the peer's, unless the peer is a trusted proxy;
// then the forwarded addresses are read from the right (the entry the
// nearest proxy added) past every trusted proxy to the first address that
// is not one. A malformed entry, or the end of the list, ends the search at
// the last trusted address.
std::string ClientAddress(std::string_view peer, std::string_view forwardedFor, const TrustedProxies& proxies);
