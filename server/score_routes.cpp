#include "server/score_routes.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

#include "common/score_protocol.h"

namespace {

// The scores page, as its folder and by the usual names of a folder's page.
constexpr std::array<std::string_view, 4> PageFiles = {"", "index.html", "index.htm", "index.php"};
// The service's folder without its final slash, which leads to the folder.
constexpr std::string_view ServiceFolder = ScoreServicePath.substr(0, ScoreServicePath.size() - 1);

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
  const std::string_view path = request.path;
  if (path.starts_with(ScoreServicePath)) {
    const std::string_view file = path.substr(ScoreServicePath.size());
    if (file == HighScoreQueryScript) return AnswerIsHighScore(*Snapshot(), ParseQuery(request.rawQuery));
    if (file == SubmissionScript) return Submit(request, info);
    if (std::find(PageFiles.begin(), PageFiles.end(), file) != PageFiles.end())
      return AnswerScoresPage(*Snapshot());
  }
  if (path == "/" || path == ServiceFolder) return Redirect(ScoreServicePath);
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
