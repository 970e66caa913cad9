#include "server/score_service.h"

#include <optional>
#include <vector>

#include "server/driver_page.h"
#include "server/score_rules.h"
#include "server/scores_page.h"

namespace {

constexpr const char* HtmlType = "text/html; charset=utf-8";

ServiceReply Text(int status, std::string body) { return {status, "text/plain; charset=utf-8", std::move(body)}; }

ServiceReply BadRequest(const std::string& why) { return Text(400, "bad request: " + why + "\n"); }

// The value of a parameter that must come exactly once; nothing when it is
// missing or given twice (which of two would be meant is a guess).
std::optional<std::string> SingleValue(const QueryParams& query, const std::string& key) {
  if (query.count(key) != 1) return std::nullopt;
  return query.find(key)->second;
}

// The table and result named by a request, or the reason they are bad.
struct TableAndResult {
  const ScoreTableInfo* table = nullptr;
  std::int64_t result = 0;
  std::string problem;
};

TableAndResult ReadTableAndResult(const QueryParams& query, const std::string& resultKey) {
  TableAndResult read;
  const std::optional<std::string> gameName = SingleValue(query, "gamename");
  if (!gameName) return {nullptr, 0, "gamename must be given once"};
  read.table = FindScoreTable(*gameName);
  if (!read.table) return {nullptr, 0, "unknown game name"};
  const std::optional<std::string> resultText = SingleValue(query, resultKey);
  if (!resultText) return {nullptr, 0, resultKey + " must be given once"};
  const std::optional<std::int64_t> result = ParseResult(*read.table, *resultText);
  if (!result) return {nullptr, 0, resultKey + " must be a whole number from 0 to " +
                                        std::to_string(read.table->largestResult)};
  read.result = *result;
  return read;
}

ServiceReply StorageTrouble() { return Text(500, "the score tables cannot be used just now\n"); }

}  // namespace

ServiceReply AnswerIsHighScore(ScoreStore& store, const QueryParams& query) {
  const TableAndResult read = ReadTableAndResult(query, "submtdscore");
  if (!read.table) return BadRequest(read.problem);
  const std::optional<bool> qualifies = store.Qualifies(read.table->gameName, read.result);
  if (!qualifies) return StorageTrouble();
  return Text(200, *qualifies ? "yes" : "no");
}

ServiceReply AnswerSubmission(ScoreStore& store, SubmissionRateLimiter& limiter, const QueryParams& query,
                              const SubmissionContext& context) {
  const TableAndResult read = ReadTableAndResult(query, "score");
  if (!read.table) return BadRequest(read.problem);
  const std::optional<std::string> name = SingleValue(query, "name");
  if (!name) return BadRequest("name must be given once");
  if (!IsValidPlayerName(*name))
    return BadRequest("a name is 1 to 31 of the capital letters A to Z and spaces");
  if (!limiter.Allow(context.clientAddress, context.now))
    return Text(429, "too many submissions from this address; please wait a minute\n");
  switch (store.Submit(read.table->gameName, *name, read.result, context.secondsSince1970)) {
    case SubmitOutcome::Stored:
      return Text(200, "stored\n");
    case SubmitOutcome::NotQualified:
      return Text(200, "not a high score\n");
    case SubmitOutcome::Failed:
      break;
  }
  return StorageTrouble();
}

ServiceReply AnswerScoresPage(ScoreStore& store) {
  std::vector<ScoreTableView> tables;
  for (const ScoreTableInfo& info : ScoreTables) tables.push_back({&info, store.Table(info.gameName)});
  return {200, HtmlType, RenderScoresPage(tables)};
}

ServiceReply AnswerDownloadPage(const QueryParams& query) {
  if (SingleValue(query, "name") != "nodriver") return Text(404, "no such download\n");
  return {200, HtmlType, std::string(DriverHelpPage())};
}
