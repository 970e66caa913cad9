// Puts the service's requests on an HTTP server.
#pragma once

#include <httplib.h>

#include "server/rate_limiter.h"
#include "server/score_store.h"

// The requests the service answers (all GET; HEAD too):
//   /highscores/rotarix/                    the scores page
//   /highscores/rotarix/ishighscore.php     does a result qualify
//   /highscores/rotarix/scoresubmitter.php  submit a result
//   /download.php?name=nodriver             the video driver help page
// and "/" and "/highscores/rotarix" lead to the scores page. Also sets the
// server's limits (request body, keep-alive, time-outs). The store and the
// limiter must outlive the server.
void InstallScoreRoutes(httplib::Server& server, ScoreStore& store, SubmissionRateLimiter& limiter);
