// The score server's HTTP layer reached without a socket: its query parser,
// and one request's bytes read by the head scanner and answered by the
// service's routes, as the connection loop does with what it receives.
#include "tests/fuzz/server_entry.h"

#include <cstdio>
#include <memory>
#include <variant>

#include "server/http/query_string.h"
#include "server/http/request_head.h"
#include "server/score_server.h"
#include "server/score_service.h"
#include "server/store/score_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The service as the server program wires it, on a database in memory and
// without a socket. Submissions go to the store's thread, whose late
// answers go nowhere (their tickets name no connection).
ScoreServer& TheService() {
  static ScoreServer& service = []() -> ScoreServer& {
    std::string error;
    std::unique_ptr<ScoreStore> store = OpenScoreStore(":memory:", error);
    Require(store != nullptr, "a database in memory");
    ScoreServerSettings settings;
    settings.submissionsPerMinute = 20;
    settings.logTo = std::fopen("/dev/null", "w");
    return *new ScoreServer(std::move(store), settings);
  }();
  return service;
}

std::string Describe(const HttpReply& reply) {
  return std::to_string(reply.status) + " " + std::string(reply.Body()) + "\n";
}

std::string Sent(const HttpReply& reply, bool keepAlive) {
  return FormatReplyHead(reply, keepAlive) + std::string(reply.Body());
}

}  // namespace

std::string AnswerQueryForFuzzing(std::string_view query) {
  const QueryParams params = ParseQuery(query);
  const auto snapshot = TheService().Snapshot();
  std::string answers = Describe(AnswerIsHighScore(*snapshot, params));
  const auto submission = ReadSubmission(params);
  if (const HttpReply* refusal = std::get_if<HttpReply>(&submission)) answers += Describe(*refusal);
  else answers += "submission for " + std::get<Submission>(submission).name + "\n";
  return answers + Describe(AnswerDownloadPage(params));
}

std::string AnswerRawRequestForFuzzing(std::string_view request) {
  RequestHeadReader reader;
  reader.Add(request);
  const HeadScan scan = reader.Next();
  if (scan.state == HeadState::Incomplete) return "";  // waits for more, then times out
  if (scan.state == HeadState::Refused) return Sent(TextReply(scan.refusal, scan.reason), false);
  const RequestInfo info{"127.0.0.1", ReplyTicket{}};
  const std::optional<HttpReply> reply = TheService().Routes().Handle(scan.request, info);
  if (!reply) return "";  // a submission, answered later by the store's thread
  return Sent(*reply, scan.request.keepAlive);
}
