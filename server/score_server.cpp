#include "server/score_server.h"

#include <utility>

namespace {

// How old the cached tables may grow while requests come: what other
// servers on a shared database write shows within this time.
constexpr std::chrono::seconds SnapshotAge{1};

}  // namespace

ScoreServer::ScoreServer(std::unique_ptr<ScoreStore> store, const ScoreServerSettings& settings)
    : listenAddress_(settings.listenAddress),
      port_(settings.port),
      store_(std::move(store)),
      log_(settings.logTo, settings.logRequests),
      cache_(SnapshotAge),
      limiter_(settings.submissionsPerMinute, std::chrono::minutes(1)),
      http_(settings.limits, settings.trustedProxies, log_),
      worker_(*store_, cache_, log_,
              [this](ReplyTicket ticket, HttpReply reply) { http_.Answer(ticket, std::move(reply)); }),
      routes_(cache_, worker_, limiter_, http_, settings.trustedProxies, settings.webFiles) {
  cache_.Publish(ReadSnapshot(*store_, nullptr), ScoresCache::Clock::now());
}

bool ScoreServer::Listen(std::string& error) { return http_.Listen(listenAddress_, port_, error); }

void ScoreServer::Run() {
  http_.Run(routes_);
  worker_.Stop();
}
