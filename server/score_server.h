// The score service, wired once: the store → the cache of its tables → the
// submission limiter → the HTTP server → the store's thread → the routes.
// The program, the tests and the fuzz targets all build it from these
// settings, so the tests check the program's own wiring.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "server/net/client_address.h"
#include "server/net/http_server.h"
#include "server/rate_limiter.h"
#include "server/request_log.h"
#include "server/score_routes.h"
#include "server/scores_cache.h"
#include "server/store/score_store.h"
#include "server/store_worker.h"
#include "server/web_files.h"

// What a score server is made with; the defaults are the program's.
struct ScoreServerSettings {
  std::string listenAddress = "127.0.0.1";
  int port = 8480;  // the game's default ScoreServiceHost is 127.0.0.1:8480; 0 picks a free port
  int submissionsPerMinute = 10;  // per client address; 0 turns the limit off
  TrustedProxies trustedProxies;  // whose X-Forwarded-For is believed
  ServerLimits limits;            // connections, and their deadlines
  std::FILE* logTo = stderr;
  bool logRequests = false;  // a log line for every request, not only submissions and errors
  // The browser edition's files, served under /play/; null for none. They
  // must outlive the server.
  const WebFiles* webFiles = nullptr;
};

class ScoreServer {
 public:
  // Serves the store; starts the store's thread (so a program blocks the
  // signals it waits for before). It does not listen yet.
  ScoreServer(std::unique_ptr<ScoreStore> store, const ScoreServerSettings& settings);
  ScoreServer(const ScoreServer&) = delete;
  ScoreServer& operator=(const ScoreServer&) = delete;

  // Binds the settings' address and port; false with the reason.
  bool Listen(std::string& error);
  // The port listened on (the one picked for port 0).
  int Port() const { return http_.Port(); }

  // Serves requests until RequestStop(), then lets the requests under way
  // finish (for a few seconds at most), writes the submissions still
  // queued and returns. Once only.
  void Run();
  // From any thread.
  void RequestStop() { http_.RequestStop(); }
  HttpServer::Clock::time_point LastRequestAt() const { return http_.LastRequestAt(); }

  ScoreStore& Store() { return *store_; }
  // The tables and the page as the routes answer from them now.
  std::shared_ptr<const ScoresSnapshot> Snapshot() const { return cache_.Current(); }
  RequestLog& Log() { return log_; }
  // What waits for the store's thread now (from any thread).
  StoreMetrics StoreQueue() { return worker_.Metrics(); }
  // The service's answers without a socket, as the HTTP server asks for
  // them (for the fuzz targets).
  RequestHandler& Routes() { return routes_; }

 private:
  std::string listenAddress_;
  int port_;
  std::unique_ptr<ScoreStore> store_;
  RequestLog log_;
  ScoresCache cache_;
  SubmissionRateLimiter limiter_;
  HttpServer http_;
  // After the HTTP server, which it answers through: it ends first.
  StoreWorker worker_;
  ScoreRoutes routes_;
};
