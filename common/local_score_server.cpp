/*
 * Decides whether a host[:port] text names this computer and, if nothing answers there, starts the
 * bundled server detached, then polls until it answers or the wait ends. EnsureLocalScoreServer
 * goes in order: parse, loopback check, a first probe, the database folder, the start, the wait.
 * Any failing step returns with nothing started. Each probe is one KNet::Answers call bounded by
 * ProbeTimeoutMs, repeated every ProbeIntervalMs.
 */
#include "common/local_score_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <strings.h>

#include "common/user_folders.h"
#include "platform/kit.h"

namespace {

// A loopback connect is refused or accepted at once; this only bounds a
// machine too busy to answer.
constexpr uint32_t ProbeTimeoutMs = 250;
constexpr uint32_t ProbeIntervalMs = 50;

std::optional<int> ParsePort(std::string_view text) {
  int port = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The whole text must be digits in 1..65535: "80x", "", "+80", "0" and "70000" all give nothing.
  if (problem != std::errc{} || end != text.data() + text.size() || port < 1 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

bool AnswersNow(const ServiceAddress& address) {
  return KNet::Answers(address.host, address.port, ProbeTimeoutMs);
}

// Polls until the address answers or the wait is over.
void WaitUntilAnswering(const ServiceAddress& address) {
  const uint32_t started = KClock::Milliseconds();
  // Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond counter; a
  // stop request ends the wait early.
  while (!KitStopRequested() && !AnswersNow(address) &&
         KClock::Milliseconds() - started < LocalServerStartWaitMs) {
    KClock::Wait(ProbeIntervalMs, false);
  }
}

}  // namespace

std::optional<ServiceAddress> ParseServiceAddress(std::string_view text) {
  ServiceAddress address;
  std::string_view rest;
  if (!text.empty() && text.front() == '[') {
    // "[::1]:8080" gives host "::1" and rest ":8080"; "[::1]" leaves rest empty and keeps port 80;
    // "[]" fails on the empty host.
    const size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    address.host = std::string(text.substr(1, close - 1));
    rest = text.substr(close + 1);
  } else {
    // Splits at the first colon, so a bare "::1" yields an empty host and is rejected, and "host:"
    // fails on the empty port.
    const size_t colon = text.find(':');
    address.host = std::string(text.substr(0, colon));
    if (colon != std::string_view::npos) rest = text.substr(colon);
  }
  if (address.host.empty()) return std::nullopt;
  if (rest.empty()) return address;
  if (rest.front() != ':') return std::nullopt;
  const std::optional<int> port = ParsePort(rest.substr(1));
  if (!port) return std::nullopt;
  address.port = *port;
  return address;
}

bool IsLoopbackHost(const std::string& host) {
  if (strcasecmp(host.c_str(), "localhost") == 0) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::vector<std::string> LocalServerArguments(const ServiceAddress& address,
                                              const std::string& databasePath) {
  return {"--listen",    address.host, "--port",      std::to_string(address.port),
          "--db",        databasePath, "--idle-exit", std::to_string(LocalServerIdleSeconds)};
}

std::string LocalScoreDatabase() {
  const std::string folder = UserDataFolder();
  if (folder.empty()) return "";
  return folder + "/scores.db";
}

void EnsureLocalScoreServer(const char* hostAndPort) {
  // A program asked to end starts nothing more.
  if (KitStopRequested()) return;
  const std::optional<ServiceAddress> address = ParseServiceAddress(hostAndPort ? hostAndPort : "");
  if (!address || !IsLoopbackHost(address->host)) return;
  // Whatever already answers there is used as it is.
  if (AnswersNow(*address)) return;
  const std::string database = LocalScoreDatabase();
  if (database.empty() || !MakeFolders(FolderOf(database))) return;
  if (!KFiles::StartDetached(KFiles::ExePath(LocalServerProgram),
                             LocalServerArguments(*address, database))) {
    return;
  }
  // The outcome is not checked; the caller's request then succeeds or fails on its own.
  WaitUntilAnswering(*address);
}
