/*
 * Turns the command line into ServerOptions: an optional leading command word, then options and
 * operands in any order. Three tables drive the parsing. NumberOptions and TextOptions map each
 * flag to a member pointer of ServerOptions, and number flags also carry their allowed range.
 * CommandOptions says which flags belong to which host command. ParseServerOptions asks TakesValue
 * whether a flag is known and TakesOption whether the chosen command accepts it, then ReadValue
 * writes the value through the member pointer.
 */
#include "server/server_options.h"

#include <charconv>
#include <optional>

namespace {

// A flag whose value is an int written through field, accepted only from lowest to highest
// inclusive.
struct NumberOption {
  const char* name;
  int ServerOptions::*field;
  int lowest;
  int highest;
};

// A week at most for --idle-exit: long enough for any use, small enough for
// any clock arithmetic.
constexpr int MaxIdleExitSeconds = 7 * 24 * 3600;

// A zero for --port lets the system pick a port. Zeros for submissions-per-minute,
// connections-per-address and idle-exit mean no limit or never. The two timeouts start at 1.
constexpr NumberOption NumberOptions[] = {
    {"--port", &ServerOptions::port, 0, 65535},
    {"--submissions-per-minute", &ServerOptions::submissionsPerMinute, 0, 1000000},
    {"--max-connections", &ServerOptions::maxConnections, 1, 1000000},
    {"--connections-per-address", &ServerOptions::connectionsPerAddress, 0, 1000000},
    {"--request-timeout", &ServerOptions::requestTimeoutSeconds, 1, 3600},
    {"--idle-timeout", &ServerOptions::idleTimeoutSeconds, 1, 3600},
    {"--idle-exit", &ServerOptions::idleExitSeconds, 0, MaxIdleExitSeconds},
};

struct TextOption {
  const char* name;
  std::string ServerOptions::*field;
};

// These values are copied as given, with no check of their own; ParseServerOptions only refuses an
// empty one.
constexpr TextOption TextOptions[] = {
    {"--listen", &ServerOptions::listenAddress},
    {"--db", &ServerOptions::database},
    {"--import-from", &ServerOptions::importFrom},
    {"--web-root", &ServerOptions::webRoot},
    {"--game", &ServerOptions::game},
    {"--client", &ServerOptions::client},
    {"--since", &ServerOptions::since},
};

struct CommandName {
  const char* name;
  HostCommand command;
};

// Only the first argument is looked up here, so a later "remove" after "list" is just an operand.
constexpr CommandName Commands[] = {
    {"list", HostCommand::List},       {"remove", HostCommand::Remove},   {"block", HostCommand::Block},
    {"unblock", HostCommand::Unblock}, {"blocked", HostCommand::Blocked}, {"backup", HostCommand::Backup},
};

// Which options are for which commands: --db is for all of them; these
// only for the one named, and everything else only for serving.
struct CommandOption {
  const char* option;
  HostCommand command;
};

// An option listed here is refused for every command it is not paired with, serving included. For
// example, --since passes for remove but fails for list and for serve.
constexpr CommandOption CommandOptions[] = {
    {"--game", HostCommand::List},
    {"--game", HostCommand::Remove},
    {"--client", HostCommand::Remove},
    {"--since", HostCommand::Remove},
};

// Traced: --db gives true for any command. --game with List matches the first entry. --client with
// Block sets forCommands, finds no pair and gives false. --port with Remove has no entry but is
// not serving, so false. --port with Serve gives true.
bool TakesOption(HostCommand command, const std::string& option) {
  if (option == "--db") return true;
  bool forCommands = false;
  for (const CommandOption& entry : CommandOptions) {
    if (option != entry.option) continue;
    if (entry.command == command) return true;
    forCommands = true;
  }
  return !forCommands && command == HostCommand::Serve;
}

std::optional<HostCommand> CommandNamed(const std::string& word) {
  for (const CommandName& command : Commands)
    if (word == command.name) return command.command;
  return std::nullopt;
}

// from_chars takes an optional minus but no plus sign or spaces, and the whole text must be
// consumed, so "80x" and "" fail, as does a number too big for int. value is left untouched on any
// failure.
bool ParseNumber(const std::string& text, int lowest, int highest, int& value) {
  int parsed = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (problem != std::errc{} || end != text.data() + text.size() || parsed < lowest || parsed > highest)
    return false;
  value = parsed;
  return true;
}

// --trusted-proxy is the only value-taking flag in neither table; ReadValue hands it to
// trustedProxies.
bool TakesValue(const std::string& option) {
  for (const TextOption& text : TextOptions)
    if (option == text.name) return true;
  for (const NumberOption& number : NumberOptions)
    if (option == number.name) return true;
  return option == "--trusted-proxy";
}

// Reads the value of an option that takes one; false with the reason when
// the value is bad.
bool ReadValue(const std::string& option, const std::string& value, ServerOptions& options, std::string& error) {
  for (const TextOption& text : TextOptions) {
    if (option != text.name) continue;
    options.*text.field = value;
    return true;
  }
  for (const NumberOption& number : NumberOptions) {
    if (option != number.name) continue;
    // ParseNumber writes straight into the option's field, and only when the value parses and is
    // in range.
    if (ParseNumber(value, number.lowest, number.highest, options.*number.field)) return true;
    error = option + " takes a number from " + std::to_string(number.lowest) + " to " +
            std::to_string(number.highest) + ", not " + value;
    return false;
  }
  // Reached only for --trusted-proxy, since TakesValue has already screened the name. Each
  // occurrence adds another entry, and Add supplies the error text for a bad address.
  return options.trustedProxies.Add(value, error);
}

}  // namespace

// Fields not given keep whatever options already holds. A repeated text or number option
// overwrites the earlier value, while --trusted-proxy accumulates.
bool ParseServerOptions(const std::vector<std::string>& arguments, ServerOptions& options, std::string& error) {
  std::size_t first = 0;
  if (!arguments.empty()) {
    if (const std::optional<HostCommand> command = CommandNamed(arguments[0])) {
      options.command = *command;
      first = 1;
    }
  }
  const bool serving = options.command == HostCommand::Serve;
  for (std::size_t i = first; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // --help, -h and --version are taken for every command and do not end the loop, so a later bad
    // option still fails the parse.
    if (option == "--help" || option == "-h") {
      options.showHelp = true;
      continue;
    }
    if (option == "--version") {
      options.showVersion = true;
      continue;
    }
    // For host commands, any word not starting with "--" is an operand, even "-x". When serving,
    // such a word reaches TakesValue and is reported as unknown.
    if (!serving && !option.starts_with("--")) {
      options.operands.push_back(option);
      continue;
    }
    // For a host command, --log-requests falls through to TakesValue, which does not know it, so
    // the error says unknown option.
    if (option == "--log-requests" && serving) {
      options.logRequests = true;
      continue;
    }
    if (!TakesValue(option)) {
      error = "unknown option " + option;
      return false;
    }
    // Unknown flags are reported before flags that merely belong to another command.
    if (!TakesOption(options.command, option)) {
      error = option + (serving ? " is for a host command, not for serving" : " is not for this command");
      return false;
    }
    // An empty next argument counts as missing. Any other next argument is taken as the value even
    // if it starts with "--": "--db --port" sets the database to "--port".
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      error = option + " needs a value";
      return false;
    }
    // The ++i consumes the value so the loop does not read it as an option.
    if (!ReadValue(option, arguments[++i], options, error)) return false;
  }
  return true;
}

// Only the program name is filled in; the defaults quoted in the text are written out literally,
// not read from ServerOptions.
std::string ServerUsage(const std::string& programName) {
  return "Usage: " + programName + " [options]\n       " + programName +
         R"( COMMAND [--db FILE|URL] [arguments]
Hosts Rotarix online high scores: the game's two score requests, the scores
page at /highscores/rotarix/ and the video driver help page at
/download.php?name=nodriver; with --web-root also the game itself, to play
in a browser at /play/; /healthz answers once the database does, and
/metrics (to this computer and trusted proxies) gives the counts in
Prometheus' text format.

Options:
  --listen ADDR    address to listen on (default 127.0.0.1; 0.0.0.0 for all)
  --port N         TCP port (default 8480; 0 picks a free one)
  --db FILE|URL    an SQLite file, created when missing (default
                   rotarix-scores.db in the current directory), or a
                   PostgreSQL database as postgresql://USER@HOST/NAME
                   (put the password in ~/.pgpass, PGPASSFILE or the
                   service's "pgpass" credential, not here)
  --submissions-per-minute N
                   submissions one client address may make per minute
                   (default 10; 0 for no limit)
  --trusted-proxy ADDR[/BITS]
                   a reverse proxy (address or network) whose
                   X-Forwarded-For names the client; may be given again
  --max-connections N
                   open connections in all (default 1024)
  --connections-per-address N
                   open connections from one client address (default 32;
                   0 for no limit; trusted proxies are not limited)
  --request-timeout SECONDS
                   time for a whole request head to arrive (default 10)
  --idle-timeout SECONDS
                   time a connection may wait with no request (default 5)
  --idle-exit SECONDS
                   end cleanly after that many seconds without a request
                   (default 0: never)
  --import-from FILE|URL
                   copy that database's tables into the empty tables of
                   --db, then end (to move from SQLite to PostgreSQL);
                   results no game could send are left out and listed
  --web-root DIR   serve the browser edition (a build's play/ folder) under
                   /play/, read once at start: its files, not dot-files,
                   nothing a link leads to outside it
  --log-requests   a log line for every request (default: submissions,
                   refusals and failures only)
  --version        the program's version
  --help           show this text

Commands for hosts, on the database of --db (also while a server serves it):
  list [GAME...]   the tables (or those named: taeasy taaverage tahard
                   tseasy tsaverage tshard) with each result's id, time
                   (UTC) and the client address it came from
  remove ID...     remove those results
  remove --client ADDR[/BITS] [--game GAME]
                   remove every result from that address or network
  remove --since TIME [--game GAME]
                   remove every result from that time on (UTC, as
                   2026-01-31 or 2026-01-31T18:30[:00])
  block ADDR[/BITS]...
                   refuse submissions from there from now on (403)
  unblock ADDR[/BITS]...
  blocked          the block list
  backup FILE      a consistent copy of an SQLite database into a new file
                   (for PostgreSQL, use pg_dump)

The server prints "listening on ADDR:PORT" once it accepts requests (and
tells systemd it is ready when started as a notify service), logs to
standard error and ends cleanly on SIGINT or SIGTERM. Only one server at a
time serves an SQLite database: a second one on the same file ends at once
with exit code 3.
Exit codes: 0 ended cleanly, 1 cannot open the database or listen (or a
command failed), 2 bad options, 3 the database is served by another server.
)";
}
