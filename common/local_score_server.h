// The score service and our own pages on this computer. With a loopback
// host (the default build), the programs bring up the bundled score server
// themselves before they talk to it or open one of its pages, so a player
// never has to start it by hand. Nothing is ever started for another host.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ServiceAddress {
  std::string host;  // without brackets ("::1")
  int port = 80;
};

// "host", "host:port", "[v6]" or "[v6]:port"; nothing for a malformed text.
std::optional<ServiceAddress> ParseServiceAddress(std::string_view text);

// localhost, 127.0.0.0/8 and ::1.
bool IsLoopbackHost(const std::string& host);

// The bundled server beside the programs, and how long a started one waits
// for a request before it ends by itself.
inline constexpr const char* LocalServerProgram = "rotarix-score-server";
inline constexpr int LocalServerIdleSeconds = 600;
// How long the programs wait for a server they started to answer.
inline constexpr uint32_t LocalServerStartWaitMs = 2000;

// The command line of a server started on address with its database at
// databasePath.
std::vector<std::string> LocalServerArguments(const ServiceAddress& address,
                                              const std::string& databasePath);

// The player's score database: scores.db in the player's data folder; empty
// when the player has none.
std::string LocalScoreDatabase();

// When hostAndPort is a loopback address where nothing answers, starts the
// server beside the programs on it (database in the player's data folder)
// and waits up to LocalServerStartWaitMs for it to answer. Does nothing for
// any other host. A server that cannot be started leaves everything as it
// was: the caller's request then fails as it would have.
void EnsureLocalScoreServer(const char* hostAndPort);
