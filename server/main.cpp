// rotarix-score-server: hosts the online high scores of Rotarix.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

#include "server/database_lock.h"
#include "server/idle_exit.h"
#include "server/net/http_server.h"
#include "server/rate_limiter.h"
#include "server/request_log.h"
#include "server/score_routes.h"
#include "server/scores_cache.h"
#include "server/server_options.h"
#include "server/store/score_store.h"
#include "server/store_worker.h"
#include "server/web_files.h"

namespace {

// How old the cached tables may grow while requests come: what other
// servers on a shared database write shows within this time.
constexpr std::chrono::seconds SnapshotAge{1};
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

// Copies the tables of --import-from into the (empty) tables of --db.
int ImportScores(const std::string& program, const ServerOptions& options, ScoreStore& target) {
  std::string error;
  if (!IsPostgresLocation(options.importFrom) && !std::filesystem::is_regular_file(options.importFrom)) {
    std::fprintf(stderr, "%s: no database file %s\n", program.c_str(), options.importFrom.c_str());
    return 1;
  }
  std::unique_ptr<ScoreStore> source = OpenScoreStore(options.importFrom, error);
  std::optional<std::size_t> copied;
  if (source) copied = CopyScores(*source, target, error);
  if (!copied) {
    std::fprintf(stderr, "%s: cannot copy %s into %s: %s\n", program.c_str(),
                 ShownLocation(options.importFrom).c_str(), ShownLocation(options.database).c_str(), error.c_str());
    return 1;
  }
  std::printf("copied %zu results from %s into %s\n", *copied, ShownLocation(options.importFrom).c_str(),
              ShownLocation(options.database).c_str());
  return 0;
}

// Every connection takes a descriptor: the soft limit is raised as far as
// allowed, and the connection limit lowered to what it leaves.
int FitConnectionLimit(int wanted, RequestLog& log) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  const long available = static_cast<long>(std::min<rlim_t>(limit.rlim_cur, 1 << 30)) - SpareDescriptors;
  if (wanted <= available) return wanted;
  const int fitted = static_cast<int>(std::max(available, 16L));
  log.Note("only " + std::to_string(fitted) + " connections fit the descriptor limit");
  return fitted;
}

ServerLimits LimitsFrom(const ServerOptions& options, RequestLog& log) {
  ServerLimits limits;
  limits.maxConnections = FitConnectionLimit(options.maxConnections, log);
  limits.connectionsPerAddress = options.connectionsPerAddress;
  limits.requestTimeout = std::chrono::seconds(options.requestTimeoutSeconds);
  limits.idleTimeout = std::chrono::seconds(options.idleTimeoutSeconds);
  return limits;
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
void WatchForStop(HttpServer& server, const sigset_t& signals, const std::atomic<bool>& serving,
                  std::chrono::seconds idleLimit, RequestLog& log) {
  const timespec second{1, 0};
  while (serving) {
    if (sigtimedwait(&signals, nullptr, &second) > 0) {
      server.RequestStop();
      return;
    }
    if (IdleTooLong(server.LastRequestAt(), HttpServer::Clock::now(), idleLimit)) {
      log.Note("no request for " + std::to_string(idleLimit.count()) + " s: ending");
      server.RequestStop();
      return;
    }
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

  // Before the database is opened: a second server must not touch it.
  std::unique_ptr<DatabaseLock> lock;
  if (const int refused = LockSqliteDatabase(program, options.database, lock); refused != 0) return refused;

  std::unique_ptr<ScoreStore> store = OpenScoreStore(options.database, error);
  if (!store) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }
  if (!options.importFrom.empty()) return ImportScores(program, options, *store);

  std::optional<WebFiles> webFiles;
  if (!options.webRoot.empty() && !(webFiles = WebFiles::Load(options.webRoot, error))) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }

  RequestLog log(stderr, options.logRequests);
  ScoresCache cache(SnapshotAge);
  cache.Publish(ReadSnapshot(*store, nullptr), ScoresCache::Clock::now());
  SubmissionRateLimiter limiter(options.submissionsPerMinute, std::chrono::minutes(1));

  // Block the stop signals before any thread starts, so every thread
  // inherits the mask and only the waiting thread receives them.
  const sigset_t stopSignals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  HttpServer server(LimitsFrom(options, log), options.trustedProxies, log);
  if (!server.Listen(options.listenAddress, options.port, error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }
  StoreWorker worker(*store, cache, log, [&server](ReplyTicket ticket, HttpReply reply) {
    server.Answer(ticket, std::move(reply));
  });
  ScoreRoutes routes(cache, worker, limiter, webFiles ? &*webFiles : nullptr);

  std::atomic<bool> serving = true;
  std::thread watcher(
      [&] { WatchForStop(server, stopSignals, serving, std::chrono::seconds(options.idleExitSeconds), log); });
  std::printf("listening on %s:%d\n", options.listenAddress.c_str(), server.Port());
  std::fflush(stdout);
  server.Run(routes);
  serving = false;
  // Submissions still queued are written before the program ends.
  worker.Stop();
  watcher.join();
  return 0;
}
