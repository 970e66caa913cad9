// rotarix-score-server: hosts the online high scores of Rotarix.
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/database_lock.h"
#include "server/host_commands.h"
#include "server/idle_exit.h"
#include "server/score_server.h"
#include "server/server_options.h"
#include "server/server_version.h"
#include "server/store/score_store.h"
#include "server/systemd_notify.h"
#include "server/web_files.h"

namespace {

// Descriptors kept for everything but client connections.
constexpr int SpareDescriptors = 64;
// Another server already serves the (SQLite) database.
constexpr int ExitDatabaseInUse = 3;

// SIGINT and SIGTERM are taken by one waiting thread (not a handler), which
// may then stop the server safely.
sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

std::int64_t SecondsSince1970() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Copies the tables of --import-from into the (empty) tables of --db, and
// says what it left out.
int ImportScores(const std::string& program, const ServerOptions& options, ScoreStore& target) {
  std::string error;
  if (!IsPostgresLocation(options.importFrom) && !std::filesystem::is_regular_file(options.importFrom)) {
    std::fprintf(stderr, "%s: no database file %s\n", program.c_str(), options.importFrom.c_str());
    return 1;
  }
  std::unique_ptr<ScoreStore> source = OpenScoreStore(options.importFrom, error);
  std::optional<ImportReport> report;
  if (source) report = CopyScores(*source, target, error);
  if (!report) {
    std::fprintf(stderr, "%s: cannot copy %s into %s: %s\n", program.c_str(),
                 ShownLocation(options.importFrom).c_str(), ShownLocation(options.database).c_str(), error.c_str());
    return 1;
  }
  std::printf("copied %zu results from %s into %s\n", report->copied,
              ShownLocation(options.importFrom).c_str(), ShownLocation(options.database).c_str());
  if (!report->skipped.empty())
    std::printf("left out %zu that no game could have sent:\n", report->skipped.size());
  for (const std::string& skipped : report->skipped) std::printf("  %s\n", skipped.c_str());
  return 0;
}

// A host's command on the database; it takes no lock, so it works while a
// server serves the same database.
int RunCommand(const std::string& program, const ServerOptions& options) {
  std::string error;
  std::unique_ptr<ScoreStore> store = OpenScoreStore(options.database, error);
  if (!store) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }
  return RunHostCommand(options, *store, SecondsSince1970(), stdout, stderr);
}

// Tells systemd (when it started the server) how it is doing; a failure
// is logged, and the server goes on.
void TellSystemd(ScoreServer& server, const std::string& state) {
  std::string error;
  if (!NotifySystemd(state, error)) server.Log().Note(error);
}

// Every connection takes a descriptor: the soft limit is raised as far as
// allowed. The connection limit lowered to what it leaves, or nothing when
// the wanted limit fits.
std::optional<int> FittedConnectionLimit(int wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::nullopt;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  const long available = static_cast<long>(std::min<rlim_t>(limit.rlim_cur, 1 << 30)) - SpareDescriptors;
  if (wanted <= available) return std::nullopt;
  return static_cast<int>(std::max(available, 16L));
}

ScoreServerSettings SettingsFrom(const ServerOptions& options, int maxConnections) {
  ScoreServerSettings settings;
  settings.listenAddress = options.listenAddress;
  settings.port = options.port;
  settings.submissionsPerMinute = options.submissionsPerMinute;
  settings.trustedProxies = options.trustedProxies;
  settings.limits.maxConnections = maxConnections;
  settings.limits.connectionsPerAddress = options.connectionsPerAddress;
  settings.limits.requestTimeout = std::chrono::seconds(options.requestTimeoutSeconds);
  settings.limits.idleTimeout = std::chrono::seconds(options.idleTimeoutSeconds);
  settings.logRequests = options.logRequests;
  return settings;
}

// An SQLite file is served by one server at a time: two would each judge
// results against their own view of a table. A PostgreSQL database is meant
// for several servers and keeps its tables right by its transactions, so it
// takes no lock. 0 when the server may go on (lock set for a file), else the
// exit code.
int LockSqliteDatabase(const std::string& program, const std::string& database,
                       std::unique_ptr<DatabaseLock>& lock) {
  if (IsPostgresLocation(database)) return 0;
  DatabaseLock::Outcome outcome = DatabaseLock::Outcome::Failed;
  std::string error;
  lock = DatabaseLock::Take(database, outcome, error);
  if (lock) return 0;
  std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
  return outcome == DatabaseLock::Outcome::HeldByAnother ? ExitDatabaseInUse : 1;
}

// Waits for a stop signal and stops the server; also ends when the server
// has ended by itself. It looks every second, which is also when it ends a
// server that has had no request for idleLimit (zero: never).
void WatchForStop(ScoreServer& server, const sigset_t& signals, const std::atomic<bool>& serving,
                  std::chrono::seconds idleLimit) {
  const timespec second{1, 0};
  while (serving) {
    const int signal = sigtimedwait(&signals, nullptr, &second);
    std::string why;
    if (signal > 0) {
      why = std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT");
    } else if (IdleTooLong(server.LastRequestAt(), HttpServer::Clock::now(), idleLimit)) {
      why = "no request for " + std::to_string(idleLimit.count()) + " s: ending";
    } else {
      continue;
    }
    server.Log().Note(why);
    TellSystemd(server, "STOPPING=1\nSTATUS=" + why);
    server.RequestStop();
    return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 0 ? argv[0] : "rotarix-score-server";
  ServerOptions options;
  std::string error;
  if (!ParseServerOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), options, error)) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(), ServerUsage(program).c_str());
    return 2;
  }
  if (options.showHelp) {
    std::fputs(ServerUsage(program).c_str(), stdout);
    return 0;
  }
  if (options.showVersion) {
    std::printf("rotarix-score-server %s\n", std::string(ServerVersion()).c_str());
    return 0;
  }
  if (options.command != HostCommand::Serve) return RunCommand(program, options);

  // Before the database is opened: a second server must not touch it.
  std::unique_ptr<DatabaseLock> lock;
  if (const int refused = LockSqliteDatabase(program, options.database, lock); refused != 0) return refused;

  std::unique_ptr<ScoreStore> store = OpenScoreStore(options.database, error);
  if (!store) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }
  if (!options.importFrom.empty()) return ImportScores(program, options, *store);

  const std::optional<int> fittedConnections = FittedConnectionLimit(options.maxConnections);

  // Read once, before anything is served: a folder that cannot be served
  // whole ends the server at once.
  std::optional<WebFiles> webFiles;
  if (!options.webRoot.empty() && !(webFiles = WebFiles::Load(options.webRoot, error))) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }

  // Block the stop signals before any thread starts, so every thread
  // inherits the mask and only the waiting thread receives them.
  const sigset_t stopSignals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  const int maxConnections = fittedConnections.value_or(options.maxConnections);
  ScoreServerSettings settings = SettingsFrom(options, maxConnections);
  settings.webFiles = webFiles ? &*webFiles : nullptr;
  ScoreServer server(std::move(store), settings);
  if (fittedConnections)
    server.Log().Note("only " + std::to_string(*fittedConnections) + " connections fit the descriptor limit");
  if (!server.Listen(error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }

  const std::string where = options.listenAddress + ":" + std::to_string(server.Port());
  server.Log().Note("rotarix-score-server " + std::string(ServerVersion()) + " started: serving " +
                    ShownLocation(options.database) + " (tables of layout version " +
                    std::to_string(CurrentSchemaVersion) + ") on " + where);
  std::atomic<bool> serving = true;
  std::thread watcher(
      [&] { WatchForStop(server, stopSignals, serving, std::chrono::seconds(options.idleExitSeconds)); });
  std::printf("listening on %s\n", where.c_str());
  std::fflush(stdout);
  TellSystemd(server, "READY=1\nSTATUS=listening on " + where);
  // Submissions still queued are written before Run returns.
  server.Run();
  serving = false;
  watcher.join();
  server.Log().Note("stopped");
  return 0;
}
