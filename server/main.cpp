// rotarix-score-server: hosts the online high scores of Rotarix.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "server/database_lock.h"
#include "server/http_routes.h"
#include "server/idle_watchdog.h"
#include "server/rate_limiter.h"
#include "server/score_store.h"
#include "server/server_options.h"

namespace {

// Another server already serves the database.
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
  DatabaseLock::Outcome lockOutcome = DatabaseLock::Outcome::Failed;
  const std::unique_ptr<DatabaseLock> lock = DatabaseLock::Take(options.databasePath, lockOutcome, error);
  if (!lock) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return lockOutcome == DatabaseLock::Outcome::HeldByAnother ? ExitDatabaseInUse : 1;
  }

  std::unique_ptr<ScoreStore> store = ScoreStore::Open(options.databasePath, error);
  if (!store) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }
  SubmissionRateLimiter limiter(options.submissionsPerMinute, std::chrono::minutes(1));

  // Block the stop signals before any thread starts, so every thread
  // inherits the mask and only the waiting thread receives them.
  const sigset_t stopSignals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  InstallScoreRoutes(server, *store, limiter);
  // A stretch without requests ends the server the way SIGTERM does.
  IdleWatchdog watchdog(std::chrono::seconds(options.idleExitSeconds), [&options] {
    std::printf("no request for %d s: ending\n", options.idleExitSeconds);
    std::fflush(stdout);
    kill(getpid(), SIGTERM);
  });
  server.set_pre_routing_handler([&watchdog](const httplib::Request&, httplib::Response&) {
    watchdog.Touch();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port(options.listenAddress);
  } else if (!server.bind_to_port(options.listenAddress, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::fprintf(stderr, "%s: cannot listen on %s:%d\n", program.c_str(), options.listenAddress.c_str(),
                 options.port);
    return 1;
  }

  std::atomic<bool> listening = true;
  std::thread stopper([&server, &listening, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // stop() only ends a server that has started running: a signal in the
    // first moments is repeated until the server has ended.
    while (listening) {
      server.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  std::printf("listening on %s:%d\n", options.listenAddress.c_str(), port);
  std::fflush(stdout);
  const bool served = server.listen_after_bind();
  listening = false;
  // The server may have ended on its own, with the thread still waiting.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return served ? 0 : 1;
}
