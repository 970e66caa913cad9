// The service's requests on the HTTP server (GET, and HEAD alike):
//   /highscores/rotarix/                    the scores page (also index.html, index.htm, index.php)
//   /highscores/rotarix/ishighscore.php     does a result qualify
//   /highscores/rotarix/scoresubmitter.php  submit a result
//   /download.php?name=nodriver             the video driver help page
//   /play/…                                 the browser edition, with web files
//   /healthz                                200 once the database has answered a question
//   /metrics                                the counts, to loopback and trusted addresses only
// and "/" and "/highscores/rotarix" lead to the scores page. Pages and
// questions are answered at once from the cached tables; a submission and
// a health check go to the store's thread and are answered from there.
#pragma once

#include <optional>
#include <string_view>

#include "server/net/client_address.h"
#include "server/net/http_server.h"
#include "server/rate_limiter.h"
#include "server/scores_cache.h"
#include "server/store_worker.h"
#include "server/web_files.h"

// Each request's route, which also names it in the metrics.
enum class Route { Question, Submission, Page, DriverPage, Health, Metrics, Redirect, WebFile, NotFound };

// The route of a request's path.
Route RouteOfPath(std::string_view path);
// Its name in the metrics.
std::string_view RouteName(Route route);

class ScoreRoutes final : public RequestHandler {
 public:
  // Everything but the proxies (copied) must outlive the routes; webFiles
  // may be null (no browser edition). The trusted proxies, with loopback,
  // may read the metrics.
  ScoreRoutes(ScoresCache& cache, StoreWorker& worker, SubmissionRateLimiter& limiter, const HttpServer& http,
              TrustedProxies trusted, const WebFiles* webFiles = nullptr)
      : cache_(cache),
        worker_(worker),
        limiter_(limiter),
        http_(http),
        trusted_(std::move(trusted)),
        webFiles_(webFiles) {}

  std::optional<HttpReply> Handle(const HttpRequest& request, const RequestInfo& info) override;
  std::string_view RouteOf(const HttpRequest& request) const override {
    return RouteName(RouteOfPath(request.path));
  }

 private:
  std::shared_ptr<const ScoresSnapshot> Snapshot();
  std::optional<HttpReply> Submit(const HttpRequest& request, const RequestInfo& info);
  std::optional<HttpReply> CheckHealth(const RequestInfo& info);
  HttpReply Metrics(const RequestInfo& info);

  ScoresCache& cache_;
  StoreWorker& worker_;
  SubmissionRateLimiter& limiter_;
  const HttpServer& http_;
  TrustedProxies trusted_;
  const WebFiles* webFiles_;
};
