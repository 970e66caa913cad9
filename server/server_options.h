// The score server's command line.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "server/net/client_address.h"
#include "server/score_server.h"

constexpr int WholeSeconds(std::chrono::milliseconds time) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(time).count());
}

// The options' defaults are the server's own (ScoreServerSettings).
struct ServerOptions {
  std::string listenAddress = ScoreServerSettings().listenAddress;
  int port = ScoreServerSettings().port;
  // An SQLite file, or a PostgreSQL URL (postgresql://…).
  std::string database = "rotarix-scores.db";
  int submissionsPerMinute = ScoreServerSettings().submissionsPerMinute;
  int maxConnections = ServerLimits().maxConnections;
  int connectionsPerAddress = ServerLimits().connectionsPerAddress;
  // For a whole request head, and for a connection with no request under way.
  int requestTimeoutSeconds = WholeSeconds(ServerLimits().requestTimeout);
  int idleTimeoutSeconds = WholeSeconds(ServerLimits().idleTimeout);
  int idleExitSeconds = 0;        // end the server after this long without a request; 0 never
  TrustedProxies trustedProxies;  // whose X-Forwarded-For is believed
  std::string importFrom;         // copy this database into `database`, then end
  std::string webRoot;            // a folder served under /play/ (the browser edition); empty: none
  // A log line for every request, not only submissions and errors.
  bool logRequests = ScoreServerSettings().logRequests;
  bool showHelp = false;
};

// Reads the arguments after the program name into options; false with the
// reason in error for an unknown option, a missing value or a bad number.
bool ParseServerOptions(const std::vector<std::string>& arguments, ServerOptions& options, std::string& error);

std::string ServerUsage(const std::string& programName);
