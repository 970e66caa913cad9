#include "server/server_options.h"

#include <charconv>

namespace {

// A week: long enough for any use, small enough for any clock arithmetic.
constexpr int MaxIdleExitSeconds = 7 * 24 * 3600;

bool ParseNumber(const std::string& text, int lowest, int highest, int& value) {
  int parsed = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (problem != std::errc{} || end != text.data() + text.size() || parsed < lowest || parsed > highest)
    return false;
  value = parsed;
  return true;
}

}  // namespace

bool ParseServerOptions(const std::vector<std::string>& arguments, ServerOptions& options, std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help" || option == "-h") {
      options.showHelp = true;
      continue;
    }
    if (option != "--listen" && option != "--port" && option != "--db" && option != "--submissions-per-minute" &&
        option != "--idle-exit") {
      error = "unknown option " + option;
      return false;
    }
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      error = option + " needs a value";
      return false;
    }
    const std::string& value = arguments[++i];
    if (option == "--listen") {
      options.listenAddress = value;
    } else if (option == "--db") {
      options.databasePath = value;
    } else if (option == "--port") {
      if (!ParseNumber(value, 0, 65535, options.port)) {
        error = "--port takes a number from 0 to 65535, not " + value;
        return false;
      }
    } else if (option == "--idle-exit") {
      if (!ParseNumber(value, 0, MaxIdleExitSeconds, options.idleExitSeconds)) {
        error = "--idle-exit takes a number of seconds from 0 to " + std::to_string(MaxIdleExitSeconds) + ", not " +
                value;
        return false;
      }
    } else if (!ParseNumber(value, 0, 1000000, options.submissionsPerMinute)) {
      error = "--submissions-per-minute takes a number from 0 to 1000000, not " + value;
      return false;
    }
  }
  return true;
}

std::string ServerUsage(const std::string& programName) {
  return "Usage: " + programName + R"( [options]
Hosts Rotarix online high scores: the game's two score requests, the scores
page at /highscores/rotarix/ and the video driver help page at
/download.php?name=nodriver.

Options:
  --listen ADDR    address to listen on (default 127.0.0.1; 0.0.0.0 for all)
  --port N         TCP port (default 8480; 0 picks a free one)
  --db FILE        SQLite database file, created when missing
                   (default rotarix-scores.db in the current directory)
  --submissions-per-minute N
                   submissions one client address may make per minute
                   (default 10; 0 for no limit)
  --idle-exit SECONDS
                   end cleanly after that many seconds without a request
                   (default 0: never)
  --help           show this text

The server prints "listening on ADDR:PORT" once it accepts requests and ends
cleanly on SIGINT or SIGTERM. Only one server at a time serves a database: a
second one on the same file ends at once with exit code 3.
Exit codes: 0 ended cleanly, 1 cannot open the database or listen, 2 bad
options, 3 the database is served by another server.
)";
}
