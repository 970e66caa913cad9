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

// What the program is asked to do: serve, or one of the host's commands on
// the database (which work while a server serves it).
enum class HostCommand {
  Serve,
  List,     // list [GAME...]: the tables with ids, times and clients
  Remove,   // remove ID... | --client ADDR[/BITS] | --since TIME, within --game GAME or all tables
  Block,    // block ADDR[/BITS]...: refuse their submissions from now on
  Unblock,  // unblock ADDR[/BITS]...
  Blocked,  // blocked: the block list
  Backup,   // backup FILE: a consistent copy of an SQLite database
};

// The options' defaults are the server's own (ScoreServerSettings).
struct ServerOptions {
  HostCommand command = HostCommand::Serve;
  std::vector<std::string> operands;  // the command's arguments
  std::string game;                   // --game: list and remove in this table only
  std::string client;                 // --client: remove what came from there
  std::string since;                  // --since: remove what came at or after then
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
  bool showVersion = false;
};

// Reads the arguments after the program name into options: a command first
// (none: serve), then options and the command's arguments in any order.
// False with the reason in error for an unknown option, a missing value, a
// bad number, or an argument or option the command does not take.
bool ParseServerOptions(const std::vector<std::string>& arguments, ServerOptions& options, std::string& error);

std::string ServerUsage(const std::string& programName);
