#include "server/server_options.h"

#include <charconv>

namespace {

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
    if (option != "--listen" && option != "--port" && option != "--db" && option != "--submissions-per-minute") {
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
  --help           show this text

The server prints "listening on ADDR:PORT" once it accepts requests and ends
cleanly on SIGINT or SIGTERM.
)";
}
