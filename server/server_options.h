// The score server's command line.
#pragma once

#include <string>
#include <vector>

struct ServerOptions {
  std::string listenAddress = "127.0.0.1";
  int port = 8480;  // the game's default ScoreServiceHost is 127.0.0.1:8480
  std::string databasePath = "rotarix-scores.db";
  int submissionsPerMinute = 10;  // per client address; 0 turns the limit off
  int idleExitSeconds = 0;        // end after this long without a request; 0 never
  bool showHelp = false;
};

// Reads the arguments after the program name into options; false with the
// reason in error for an unknown option, a missing value or a bad number.
bool ParseServerOptions(const std::vector<std::string>& arguments, ServerOptions& options, std::string& error);

std::string ServerUsage(const std::string& programName);
