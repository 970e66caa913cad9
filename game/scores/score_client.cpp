#include "game/scores/score_client.h"

#include <cstring>

#include "common/local_score_server.h"
#include "common/service_hosts.h"
#include "game/scores/score_requests.h"
#include "platform/kit.h"

namespace ScoreClient {
namespace {

constexpr const char* ServicePath = "/highscores/rotarix/";

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

std::string ServiceUrl(const char* script) {
  return std::string("http://") + ScoreServiceHostInUse() + ServicePath + script;
}

bool ModeHasScoreTable(GameMode mode) {
  return mode == GameMode::TimeAttack || mode == GameMode::TopScore;
}

}  // namespace

std::string EncodeQueryValue(std::string_view value) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(value.size() * 3);
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      encoded += ch;
    } else {
      encoded += '%';
      encoded += Hex[c >> 4];
      encoded += Hex[c & 0x0F];
    }
  }
  return encoded;
}

int ResultOf(const GameSession& session) {
  if (session.mode == GameMode::TimeAttack) return session.timeLeft;
  return session.score * 10;
}

std::string HighScoreQueryUrl(const char* gameName, int result) {
  return ServiceUrl("ishighscore.php") + "?gamename=" + EncodeQueryValue(gameName) +
         "&submtdscore=" + std::to_string(result);
}

std::string SubmissionUrl(const char* name, int result, const char* gameName) {
  return ServiceUrl("scoresubmitter.php") + "?name=" + EncodeQueryValue(name) +
         "&score=" + std::to_string(result) + "&computer=M&gamename=" +
         EncodeQueryValue(gameName);
}

std::string NameToSend(std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return AnonymousName;
  return std::string(typed.substr(first, typed.find_last_not_of(' ') - first + 1));
}

bool ReplySaysYes(const char* reply) { return reply && std::strstr(reply, "yes") != nullptr; }

const char* GameName(GameMode mode, Difficulty difficulty) {
  static constexpr const char* TimeAttackNames[] = {"taeasy", "taaverage", "tahard"};
  static constexpr const char* TopScoreNames[] = {"tseasy", "tsaverage", "tshard"};
  const int d = DifficultyNumber(difficulty);
  if (d < 1 || d > 3) return "";
  if (mode == GameMode::TimeAttack) return TimeAttackNames[d - 1];
  if (mode == GameMode::TopScore) return TopScoreNames[d - 1];
  return "";
}

bool IsHighScore(const char* gameName, const GameSession& session) {
  if (!ModeHasScoreTable(session.mode)) return false;
  const std::string url = HighScoreQueryUrl(gameName, ResultOf(session));
  EnsureLocalScoreServer(ScoreServiceHostInUse());
  KWeb web;
  return ReplySaysYes(web.Fetch(url.c_str(), false));
}

void SubmitScore(const char* name, const char* gameName, const GameSession& session) {
  if (!ModeHasScoreTable(session.mode)) return;
  const std::string url = SubmissionUrl(NameToSend(name ? name : "").c_str(), ResultOf(session), gameName);
  // Again: a started server may have ended while the player typed for long.
  EnsureLocalScoreServer(ScoreServiceHostInUse());
  KWeb web;
  web.Fetch(url.c_str(), false);  // the outcome of a submission is not looked at
}

}  // namespace ScoreClient
