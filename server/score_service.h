// What the service answers to each of its requests, apart from HTTP itself:
// the query values in, a reply out.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "server/http/http_reply.h"
#include "server/http/query_string.h"
#include "server/scores_cache.h"
#include "server/store/score_store.h"

// ishighscore.php?gamename=…&submtdscore=…: "yes" when the result would
// enter that table, otherwise "no"; 400 for a bad value.
HttpReply AnswerIsHighScore(const ScoresSnapshot& snapshot, const QueryParams& query);

// A submission whose values are all good, ready for the store.
struct Submission {
  const ScoreTableInfo* table = nullptr;
  std::string name;  // as stored: trimmed, "chicken" for spaces only
  std::int64_t result = 0;
};

// scoresubmitter.php?name=…&score=…&computer=…&gamename=…: the submission,
// or the 400 reply for a bad value. "computer" is accepted with any value
// (or none, or several) and not used.
std::variant<Submission, HttpReply> ReadSubmission(const QueryParams& query);

// The reply once the store has judged a submission.
HttpReply SubmissionReply(const Submission& submission, SubmitOutcome outcome);

// 429: more submissions from one address than the limit allows.
HttpReply TooManySubmissions();

// 403: a submission from an address on the block list.
HttpReply BlockedSubmission();

// /healthz: 200 when the database answered, 503 when it did not (or when
// too many requests wait for it to ask it at all).
HttpReply HealthReply(bool storeAnswers);

// /metrics for an address that may not read them.
HttpReply MetricsRefused();

// 503: more submissions waiting for the database than it can take.
HttpReply StoreBusy();

// The scores page with all six tables.
HttpReply AnswerScoresPage(const ScoresSnapshot& snapshot);

// download.php?name=nodriver: the help page about video drivers.
HttpReply AnswerDownloadPage(const QueryParams& query);
