/*
 * Turns a request's query values into its reply. The highscore question and the scores page are
 * answered from a cached snapshot. A submission is only read and checked here; once it has been
 * judged elsewhere, SubmissionReply turns the outcome into its reply. Parsing goes through
 * SingleValue and ReadTableAndResult, so each request reports the first bad value it meets as a
 * 400 whose logNote carries the same reason.
 */
#include "server/score_service.h"

#include <optional>

#include "server/driver_page.h"
#include "server/score_rules.h"

namespace {

// The reason goes both to the client and, without the newline, into the request log.
HttpReply BadRequest(const std::string& why) {
  HttpReply reply = TextReply(400, "bad request: " + why + "\n");
  reply.logNote = "bad request: " + why;
  return reply;
}

// The value of a parameter that must come exactly once; nothing when it is
// missing or given more than once, even with the same value (which of two
// would be meant is a guess).
std::optional<std::string> SingleValue(const QueryParams& query, std::string_view name) {
  // Counting first is what rejects repeats; the loop then only fetches the one match.
  if (CountOf(query, name) != 1) return std::nullopt;
  for (const QueryParam& param : query)
    if (param.name == name) return param.value;
  return std::nullopt;
}

// The table and result named by a request, or the reason they are bad.
struct TableAndResult {
  const ScoreTableInfo* table = nullptr;
  std::int64_t result = 0;
  std::string problem;
};

// Checks run in order: game name, then table, then result, and only the first failure is reported;
// every failure returns a null table, which is what callers test.
TableAndResult ReadTableAndResult(const QueryParams& query, std::string_view resultKey) {
  TableAndResult read;
  const std::optional<std::string> gameName = SingleValue(query, GameNameParam);
  if (!gameName) return {nullptr, 0, std::string(GameNameParam) + " must be given once"};
  read.table = FindScoreTable(*gameName);
  if (!read.table) return {nullptr, 0, "unknown game name"};
  const std::optional<std::string> resultText = SingleValue(query, resultKey);
  if (!resultText) return {nullptr, 0, std::string(resultKey) + " must be given once"};
  // The range depends on the table, so the game name must be known before the result is judged;
  // for example, 400000 is refused for a top score table, whose largest is 327,670.
  const std::optional<std::int64_t> result = ParseResult(*read.table, *resultText);
  if (!result)
    return {nullptr, 0,
            std::string(resultKey) + " must be a whole number from 0 to " +
                std::to_string(read.table->largestResult)};
  read.result = *result;
  return read;
}

HttpReply StorageTrouble() { return TextReply(500, "the score tables cannot be used just now\n"); }

// Works only for a pointer into ScoreTables, as FindScoreTable returns, and gives its position in
// the snapshot's tables.
std::size_t TableIndex(const ScoreTableInfo& table) { return static_cast<std::size_t>(&table - ScoreTables.data()); }

}  // namespace

HttpReply AnswerIsHighScore(const ScoresSnapshot& snapshot, const QueryParams& query) {
  const TableAndResult read = ReadTableAndResult(query, QueriedResultParam);
  if (!read.table) return BadRequest(read.problem);
  // An unreadable table gets a 500 rather than a guessed yes or no.
  const std::optional<std::vector<ScoreEntry>>& table = snapshot.tables[TableIndex(*read.table)];
  if (!table) return StorageTrouble();
  const bool enters = EntersTable(*table, read.result);
  return TextReply(200, std::string(enters ? QualifiesAnswer : DoesNotQualifyAnswer));
}

std::variant<Submission, HttpReply> ReadSubmission(const QueryParams& query) {
  const TableAndResult read = ReadTableAndResult(query, SubmittedResultParam);
  if (!read.table) return BadRequest(read.problem);
  const std::optional<std::string> name = SingleValue(query, PlayerNameParam);
  if (!name) return BadRequest(std::string(PlayerNameParam) + " must be given once");
  // The name is normalised before the check, so validity is judged on the form that would be
  // stored.
  Submission submission{read.table, StoredPlayerName(*name), read.result};
  if (!IsValidPlayerName(submission.name))
    return BadRequest("a name is 1 to 31 of the capital letters A to Z and spaces");
  return submission;
}

HttpReply SubmissionReply(const Submission& submission, SubmitOutcome outcome) {
  const std::string judged = std::string(submission.table->gameName) + " " + std::to_string(submission.result);
  HttpReply reply;
  switch (outcome) {
    case SubmitOutcome::Stored:
      reply = TextReply(200, "stored\n");
      break;
    case SubmitOutcome::NotQualified:
      reply = TextReply(200, "not a high score\n");
      break;
    case SubmitOutcome::Failed:
      reply = StorageTrouble();
      break;
  }
  // For a 200 the body minus its newline goes into the note, such as the game name, then 1500
  // stored.
  reply.logNote = judged + " " + (reply.status == 200 ? reply.body.substr(0, reply.body.size() - 1) : "failed");
  return reply;
}

HttpReply TooManySubmissions() {
  HttpReply reply = TextReply(429, "too many submissions from this address; please wait a minute\n");
  reply.logNote = "over the submission limit";
  return reply;
}

HttpReply BlockedSubmission() {
  HttpReply reply = TextReply(403, "submissions from this address are not taken\n");
  reply.logNote = "blocked";
  return reply;
}

HttpReply HealthReply(bool storeAnswers) {
  if (storeAnswers) return TextReply(200, "ok\n");
  HttpReply reply = TextReply(503, "the score tables cannot be used just now\n");
  reply.logNote = "health check: the database does not answer";
  return reply;
}

HttpReply MetricsRefused() {
  return TextReply(403, "the metrics are for this computer and trusted addresses\n");
}

HttpReply StoreBusy() {
  HttpReply reply = TextReply(503, "too many submissions are waiting; please try it again\n");
  reply.extraHeaders = "Retry-After: 5\r\n";
  reply.logNote = "submission queue full";
  return reply;
}

HttpReply AnswerScoresPage(const ScoresSnapshot& snapshot) {
  HttpReply reply;
  reply.contentType = HtmlText;
  reply.sharedBody = snapshot.page;
  return reply;
}

HttpReply AnswerDownloadPage(const QueryParams& query) {
  // A missing or repeated name gives an empty optional, which never equals nodriver, so it also
  // gets a 404.
  if (SingleValue(query, "name") != "nodriver") return TextReply(404, "no such download\n");
  HttpReply reply;
  reply.contentType = HtmlText;
  reply.body = std::string(DriverHelpPage());
  return reply;
}
