// The score server's HTTP layer reached without a socket: its query parser,
// and one request's bytes read by the head scanner and answered by the
// service's routes, as the connection loop does with what it receives.
#include "tests/fuzz/server_entry.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <variant>

#include "server/http/query_string.h"
#include "server/http/request_head.h"
#include "server/rate_limiter.h"
#include "server/request_log.h"
#include "server/score_routes.h"
#include "server/score_service.h"
#include "server/scores_cache.h"
#include "server/store/score_store.h"
#include "server/store_worker.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The service as the server program sets it up, on a database in memory.
// Submissions go to the store's thread, whose late answers are dropped here
// (the connection they would go to does not exist).
struct Service {
  Service() : log(std::fopen("/dev/null", "w"), false), cache(std::chrono::seconds(1)), limiter(20, std::chrono::minutes(1)) {
    std::string error;
    store = OpenScoreStore(":memory:", error);
    Require(store != nullptr, "a database in memory");
    cache.Publish(ReadSnapshot(*store, nullptr), ScoresCache::Clock::now());
    worker = std::make_unique<StoreWorker>(*store, cache, log, [](ReplyTicket, HttpReply) {});
    routes = std::make_unique<ScoreRoutes>(cache, *worker, limiter);
  }
  std::unique_ptr<ScoreStore> store;
  RequestLog log;
  ScoresCache cache;
  SubmissionRateLimiter limiter;
  std::unique_ptr<StoreWorker> worker;
  std::unique_ptr<ScoreRoutes> routes;
};

Service& TheService() {
  static Service& service = *new Service;
  return service;
}

std::string Describe(const HttpReply& reply) {
  return std::to_string(reply.status) + " " + std::string(reply.Body()) + "\n";
}

std::string Sent(const HttpReply& reply, bool keepAlive) {
  return FormatReplyHead(reply, keepAlive) + std::string(reply.Body());
}

}  // namespace

std::string AnswerQueryForFuzzing(std::string_view query) {
  const QueryParams params = ParseQuery(query);
  Service& service = TheService();
  const auto snapshot = service.cache.Current();
  std::string answers = Describe(AnswerIsHighScore(*snapshot, params));
  const auto submission = ReadSubmission(params);
  if (const HttpReply* refusal = std::get_if<HttpReply>(&submission)) answers += Describe(*refusal);
  else answers += "submission for " + std::get<Submission>(submission).name + "\n";
  return answers + Describe(AnswerDownloadPage(params));
}

std::string AnswerRawRequestForFuzzing(std::string_view request) {
  std::size_t scanned = 0;
  const HeadScan scan = ScanRequestHead(request, scanned);
  if (scan.state == HeadState::Incomplete) return "";  // waits for more, then times out
  if (scan.state == HeadState::Refused) return Sent(TextReply(scan.refusal, scan.reason), false);
  const RequestInfo info{"127.0.0.1", ReplyTicket{}};
  const std::optional<HttpReply> reply = TheService().routes->Handle(scan.request, info);
  if (!reply) return "";  // a submission, answered later by the store's thread
  return Sent(*reply, scan.request.keepAlive);
}
