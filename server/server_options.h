// The score server's command line.
#pragma once

#include <string>
#include <vector>

#include "server/net/client_address.h"

struct ServerOptions {
  std::string listenAddress = "127.0.0.1";
  int port = 8480;  // the game's default ScoreServiceHost is 127.0.0.1:8480
  // An SQLite file, or a PostgreSQL URL (postgresql://…).
  std::string database = "rotarix-scores.db";
  int submissionsPerMinute = 10;  // per client address; 0 turns the limit off
  int maxConnections = 1024;
  int connectionsPerAddress = 32;  // 0 turns the limit off
  int requestTimeoutSeconds = 10;  // for a whole request head
  int idleTimeoutSeconds = 5;      // for a connection with no request under way
  int idleExitSeconds = 0;         // end the server after this long without a request; 0 never
  TrustedProxies trustedProxies;   // whose X-Forwarded-For is believed
  std::string importFrom;          // copy this database into `database`, then end
  std::string webRoot;             // a folder served under /play/ (the browser edition); empty: none
  bool logRequests = false;        // a log line for every request, not only submissions and errors
  bool showHelp = false;
};

// Reads the arguments after the program name into options; false with the
// reason in error for an unknown option, a missing value or a bad number.
bool ParseServerOptions(const std::vector<std::string>& arguments, ServerOptions& options, std::string& error);

std::string ServerUsage(const std::string& programName);
