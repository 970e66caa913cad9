/*
 * Parses IP address text into 16 bytes and a family flag. On that it builds canonical address
 * text, network sets matched by prefix, the loopback test and the client address taken from
 * X-Forwarded-For. ParseAddress folds IPv4-mapped IPv6 into IPv4, so both spellings match the same
 * networks. Networks keep their host bits cleared, so Contains compares prefix bytes directly.
 */
#include "server/net/client_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

struct ParsedAddress {
  bool v6 = false;
  std::array<std::uint8_t, 16> bytes{};
};

std::optional<ParsedAddress> ParseAddress(std::string_view text) {
  // Text this long cannot be an address. inet_pton needs a terminated string, hence the copy.
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
  const std::string terminated(text);
  ParsedAddress parsed;
  if (inet_pton(AF_INET, terminated.c_str(), parsed.bytes.data()) == 1) return parsed;
  if (inet_pton(AF_INET6, terminated.c_str(), parsed.bytes.data()) != 1) return std::nullopt;
  static constexpr std::uint8_t MappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::memcmp(parsed.bytes.data(), MappedPrefix, sizeof MappedPrefix) == 0) {
    std::memmove(parsed.bytes.data(), parsed.bytes.data() + 12, 4);
    std::fill(parsed.bytes.begin() + 4, parsed.bytes.end(), 0);
    return parsed;
  }
  parsed.v6 = true;
  return parsed;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> CanonicalAddress(std::string_view text) {
  const std::optional<ParsedAddress> parsed = ParseAddress(text);
  if (!parsed) return std::nullopt;
  char shown[INET6_ADDRSTRLEN] = {};
  inet_ntop(parsed->v6 ? AF_INET6 : AF_INET, parsed->bytes.data(), shown, sizeof shown);
  return std::string(shown);
}

std::optional<AddressNetworks::Network> AddressNetworks::Parse(std::string_view spec, std::string& error) {
  const std::size_t slash = spec.find('/');
  const std::optional<ParsedAddress> parsed = ParseAddress(spec.substr(0, slash));
  if (!parsed) {
    error = "not an IP address or network: " + std::string(spec);
    return std::nullopt;
  }
  Network network;
  network.v6 = parsed->v6;
  network.bytes = parsed->bytes;
  const int widest = parsed->v6 ? 128 : 32;
  network.prefixBits = widest;
  if (slash != std::string_view::npos) {
    const std::string_view bits = spec.substr(slash + 1);
    const auto [end, problem] = std::from_chars(bits.data(), bits.data() + bits.size(), network.prefixBits);
    if (bits.empty() || problem != std::errc{} || end != bits.data() + bits.size() || network.prefixBits < 0 ||
        network.prefixBits > widest) {
      error = "bad network prefix in " + std::string(spec);
      return std::nullopt;
    }
  }
  // Only the network's own bits count: 192.0.2.77/24 is 192.0.2.0/24.
  for (int bit = network.prefixBits; bit < widest; ++bit)
    network.bytes[static_cast<std::size_t>(bit / 8)] &= static_cast<std::uint8_t>(~(0x80 >> (bit % 8)));
  return network;
}

bool AddressNetworks::Add(std::string_view spec, std::string& error) {
  const std::optional<Network> network = Parse(spec, error);
  // A failed spec adds nothing and leaves its reason in error. A network added twice is kept
  // twice.
  if (network) networks_.push_back(*network);
  return network.has_value();
}

bool AddressNetworks::Contains(std::string_view address) const {
  const std::optional<ParsedAddress> parsed = ParseAddress(address);
  if (!parsed) return false;
  return std::any_of(networks_.begin(), networks_.end(), [&](const Network& network) {
    // Families must match. Whole prefix bytes are compared first, then the top bits of the next
    // byte. For /20 two bytes are compared and the third under mask 0xF0; /0 matches every address
    // of its family.
    if (network.v6 != parsed->v6) return false;
    const int whole = network.prefixBits / 8;
    if (std::memcmp(network.bytes.data(), parsed->bytes.data(), static_cast<std::size_t>(whole)) != 0) return false;
    const int rest = network.prefixBits % 8;
    if (rest == 0) return true;
    const auto mask = static_cast<std::uint8_t>(0xff << (8 - rest));
    return (network.bytes[whole] & mask) == (parsed->bytes[whole] & mask);
  });
}

std::optional<std::string> AddressNetworks::Canonical(std::string_view spec) {
  std::string error;
  const std::optional<Network> network = Parse(spec, error);
  if (!network) return std::nullopt;
  char shown[INET6_ADDRSTRLEN] = {};
  inet_ntop(network->v6 ? AF_INET6 : AF_INET, network->bytes.data(), shown, sizeof shown);
  const int widest = network->v6 ? 128 : 32;
  if (network->prefixBits == widest) return std::string(shown);
  return std::string(shown) + "/" + std::to_string(network->prefixBits);
}

bool IsLoopback(std::string_view address) {
  // Built on the first call and reused. The specs are fixed, so the error text is never read.
  static const AddressNetworks loopback = [] {
    AddressNetworks networks;
    std::string error;
    networks.Add("127.0.0.0/8", error);
    networks.Add("::1", error);
    return networks;
  }();
  return loopback.Contains(address);
}

std::string ClientAddress(std::string_view peer, std::string_view forwardedFor, const TrustedProxies& proxies) {
  // An untrusted peer's header is ignored, and its address is returned as given.
  if (!proxies.Contains(peer)) return std::string(peer);
  std::string nearest(peer);
  std::string_view rest = forwardedFor;
  while (!Trim(rest).empty()) {
    const std::size_t comma = rest.rfind(',');
    const std::string_view entry = Trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
    std::optional<std::string> address = CanonicalAddress(entry);
    // An empty or malformed entry stops the walk, so nothing further left is believed.
    if (!address) break;
    if (!proxies.Contains(*address)) return *address;
    nearest = *address;
  }
  return nearest;
}
