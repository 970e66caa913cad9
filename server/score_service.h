// What the service answers to each of its requests, apart from HTTP itself:
// the query values in, a status and a body out.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "server/rate_limiter.h"
#include "server/score_store.h"

// Decoded query values, as the HTTP layer hands them over (a name may come
// more than once).
using QueryParams = std::multimap<std::string, std::string>;

struct ServiceReply {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
};

// ishighscore.php?gamename=…&submtdscore=…: "yes" when the result would
// enter that table, otherwise "no"; 400 for a bad value.
ServiceReply AnswerIsHighScore(ScoreStore& store, const QueryParams& query);

// The moment and the sender of a submission.
struct SubmissionContext {
  std::string clientAddress;
  SubmissionRateLimiter::Clock::time_point now;
  std::int64_t secondsSince1970 = 0;
};

// scoresubmitter.php?name=…&score=…&computer=…&gamename=…: checks every
// value again and stores a qualifying result. 400 for a bad value and 429
// over the rate limit, with nothing stored; "computer" is accepted with any
// value (or none) and not used.
ServiceReply AnswerSubmission(ScoreStore& store, SubmissionRateLimiter& limiter, const QueryParams& query,
                              const SubmissionContext& context);

// The scores page with all six tables.
ServiceReply AnswerScoresPage(ScoreStore& store);

// download.php?name=nodriver: the help page about video drivers.
ServiceReply AnswerDownloadPage(const QueryParams& query);
