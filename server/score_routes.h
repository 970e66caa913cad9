// The service's requests on the HTTP server (GET, and HEAD alike):
//   /highscores/rotarix/                    the scores page (also index.html, index.htm, index.php)
//   /highscores/rotarix/ishighscore.php     does a result qualify
//   /highscores/rotarix/scoresubmitter.php  submit a result
//   /download.php?name=nodriver             the video driver help page
//   /play/…                                 the browser edition, with web files
// and "/" and "/highscores/rotarix" lead to the scores page. Pages and
// questions are answered at once from the cached tables; a submission goes
// to the store's thread and is answered from there.
#pragma once

#include <optional>

#include "server/net/http_server.h"
#include "server/rate_limiter.h"
#include "server/scores_cache.h"
#include "server/store_worker.h"
#include "server/web_files.h"

class ScoreRoutes final : public RequestHandler {
 public:
  // All must outlive the routes; webFiles may be null (no browser edition).
  ScoreRoutes(ScoresCache& cache, StoreWorker& worker, SubmissionRateLimiter& limiter,
              const WebFiles* webFiles = nullptr)
      : cache_(cache), worker_(worker), limiter_(limiter), webFiles_(webFiles) {}

  std::optional<HttpReply> Handle(const HttpRequest& request, const RequestInfo& info) override;

 private:
  std::shared_ptr<const ScoresSnapshot> Snapshot();
  std::optional<HttpReply> Submit(const HttpRequest& request, const RequestInfo& info);

  ScoresCache& cache_;
  StoreWorker& worker_;
  SubmissionRateLimiter& limiter_;
  const WebFiles* webFiles_;
};
