/*
 * Talks to the online score service for the two modes that have a score table. It picks the
 * table's name from the mode and difficulty, turns a session into the one number both requests
 * send, asks whether that number qualifies, and submits it with the player's name. Each request
 * builds its URL for the host in use and calls EnsureLocalScoreServer for that host just before
 * fetching with a fresh KWeb.
 */
#include "game/scores/score_client.h"

#include <string_view>

#include "common/local_score_server.h"
#include "common/score_protocol.h"
#include "common/service_hosts.h"
#include "game/scores/score_requests.h"
#include "platform/kit.h"

namespace ScoreClient {
namespace {

bool ModeHasScoreTable(GameMode mode) {
  // The puzzle mode and GameMode::None have no table, so both requests are skipped for them.
  return mode == GameMode::TimeAttack || mode == GameMode::TopScore;
}

}  // namespace

int ResultOf(const GameSession& session) {
  if (session.mode == GameMode::TimeAttack) return session.timeLeft;
  // A counter of 37 sends 370, the score as the player sees it.
  return session.score * 10;
}

bool ReplySaysYes(const char* reply) {
  // A null reply reads as not qualifying.
  return reply && std::string_view(reply).find(QualifiesAnswer) != std::string_view::npos;
}

const char* GameName(GameMode mode, Difficulty difficulty) {
  const int d = DifficultyNumber(difficulty);
  // Difficulty numbers outside 1 to 3 give the empty name, the same as a mode without a table.
  if (d < 1 || d > 3) return "";
  // The table index is the difficulty number minus one, so Easy (1) takes the first name.
  if (mode == GameMode::TimeAttack) return TimeAttackGameNames[d - 1].data();
  if (mode == GameMode::TopScore) return TopScoreGameNames[d - 1].data();
  return "";
}

bool IsHighScore(const char* gameName, const GameSession& session) {
  if (!ModeHasScoreTable(session.mode)) return false;
  const std::string url =
      ScoreServiceUrl(ScoreServiceHostInUse(), HighScoreQueryTarget(gameName, ResultOf(session)));
  EnsureLocalScoreServer(ScoreServiceHostInUse());
  KWeb web;
  // Only the reply's qualifies answer is looked at.
  return ReplySaysYes(web.Fetch(url.c_str(), false));
}

void SubmitScore(const char* name, const char* gameName, const GameSession& session) {
  if (!ModeHasScoreTable(session.mode)) return;
  // A null name reaches PlayerNameToSend as an empty one.
  const std::string nameSent = PlayerNameToSend(name ? name : "");
  const std::string url =
      ScoreServiceUrl(ScoreServiceHostInUse(), SubmissionTarget(nameSent, ResultOf(session), gameName));
  // Again: a started server may have ended while the player typed for long.
  EnsureLocalScoreServer(ScoreServiceHostInUse());
  KWeb web;
  web.Fetch(url.c_str(), false);  // the outcome of a submission is not looked at
}

}  // namespace ScoreClient
