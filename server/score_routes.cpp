#include "server/score_routes.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

namespace {

constexpr std::string_view ScoresPath = "/highscores/rotarix/";
constexpr std::array<std::string_view, 4> PagePaths = {
    "/highscores/rotarix/", "/highscores/rotarix/index.html", "/highscores/rotarix/index.htm",
    "/highscores/rotarix/index.php"};

std::int64_t SecondsSince1970() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

HttpReply Redirect(std::string_view to) {
  HttpReply reply = TextReply(302, "");
  reply.extraHeaders = "Location: " + std::string(to) + "\r\n";
  return reply;
}

}  // namespace

std::shared_ptr<const ScoresSnapshot> ScoreRoutes::Snapshot() {
  // A stale snapshot still answers this request; the next ones get the
  // fresh tables once the store's thread has read them.
  if (cache_.IsStale(ScoresCache::Clock::now())) worker_.RequestRefresh();
  return cache_.Current();
}

std::optional<HttpReply> ScoreRoutes::Handle(const HttpRequest& request, const RequestInfo& info) {
  if (request.method != "GET" && request.method != "HEAD") {
    HttpReply reply = TextReply(405, "error 405\n");
    reply.extraHeaders = "Allow: GET, HEAD\r\n";
    return reply;
  }
  const std::string& path = request.path;
  if (path == "/highscores/rotarix/ishighscore.php")
    return AnswerIsHighScore(*Snapshot(), ParseQuery(request.rawQuery));
  if (path == "/highscores/rotarix/scoresubmitter.php") return Submit(request, info);
  if (std::find(PagePaths.begin(), PagePaths.end(), path) != PagePaths.end()) return AnswerScoresPage(*Snapshot());
  if (path == "/" || path == "/highscores/rotarix") return Redirect(ScoresPath);
  if (path == "/download.php") return AnswerDownloadPage(ParseQuery(request.rawQuery));
  if (webFiles_)
    if (std::optional<HttpReply> file = webFiles_->Answer(request)) return file;
  return TextReply(404, "error 404\n");
}

std::optional<HttpReply> ScoreRoutes::Submit(const HttpRequest& request, const RequestInfo& info) {
  std::variant<Submission, HttpReply> read = ReadSubmission(ParseQuery(request.rawQuery));
  if (HttpReply* refused = std::get_if<HttpReply>(&read)) return std::move(*refused);
  if (!limiter_.Allow(info.clientAddress, SubmissionRateLimiter::Clock::now())) return TooManySubmissions();
  if (!worker_.Submit(info.ticket, std::move(std::get<Submission>(read)), SecondsSince1970())) return StoreBusy();
  return std::nullopt;
}
