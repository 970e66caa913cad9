/*
 * Sorts request paths into routes and answers them for GET and HEAD only. Questions and the scores
 * page are answered at once from the cached snapshot. Submissions and health checks go to the
 * store's worker with the request's ticket; Handle then returns nothing and the reply comes later
 * through HttpServer::Answer.
 */
#include "server/score_routes.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

#include "common/score_protocol.h"
#include "server/metrics_page.h"
#include "server/server_version.h"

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
  // A 302 with an empty body; the target goes in the Location header.
  HttpReply reply = TextReply(302, "");
  reply.extraHeaders = "Location: " + std::string(to) + "\r\n";
  return reply;
}

}  // namespace

Route RouteOfPath(std::string_view path) {
  if (path.starts_with(ScoreServicePath)) {
    // The rest after the service prefix: the prefix itself leaves an empty file name, which is the
    // page.
    const std::string_view file = path.substr(ScoreServicePath.size());
    if (file == HighScoreQueryScript) return Route::Question;
    if (file == SubmissionScript) return Route::Submission;
    if (std::find(PageFiles.begin(), PageFiles.end(), file) != PageFiles.end()) return Route::Page;
  }
  // The service folder without its slash, or the site root, redirects to the folder with its
  // slash.
  if (path == "/" || path == ServiceFolder) return Route::Redirect;
  if (path == "/download.php") return Route::DriverPage;
  if (path == "/healthz") return Route::Health;
  if (path == "/metrics") return Route::Metrics;
  if (IsWebFilesPath(path)) return Route::WebFile;
  return Route::NotFound;
}

std::string_view RouteName(Route route) {
  switch (route) {
    case Route::Question: return "question";
    case Route::Submission: return "submission";
    case Route::Page: return "page";
    case Route::DriverPage: return "driver_page";
    case Route::Health: return "health";
    case Route::Metrics: return "metrics";
    case Route::Redirect: return "redirect";
    case Route::WebFile: return "play";
    case Route::NotFound: return "not_found";
  }
  // Reached only for a value outside the enum.
  return "not_found";
}

std::shared_ptr<const ScoresSnapshot> ScoreRoutes::Snapshot() {
  // A stale snapshot still answers this request; the next ones get the
  // fresh tables once the store's thread has read them.
  if (cache_.IsStale(ScoresCache::Clock::now())) worker_.RequestRefresh();
  // Returned even when stale; the refresh only serves later requests.
  return cache_.Current();
}

std::optional<HttpReply> ScoreRoutes::Handle(const HttpRequest& request, const RequestInfo& info) {
  // Any other method gets 405, with Allow naming the two accepted.
  if (request.method != "GET" && request.method != "HEAD") {
    HttpReply reply = TextReply(405, "error 405\n");
    reply.extraHeaders = "Allow: GET, HEAD\r\n";
    return reply;
  }
  switch (RouteOfPath(request.path)) {
    case Route::Question: return AnswerIsHighScore(*Snapshot(), ParseQuery(request.rawQuery));
    case Route::Submission: return Submit(request, info);
    case Route::Page: return AnswerScoresPage(*Snapshot());
    case Route::Redirect: return Redirect(ScoreServicePath);
    case Route::DriverPage: return AnswerDownloadPage(ParseQuery(request.rawQuery));
    case Route::Health: return CheckHealth(info);
    case Route::Metrics: return Metrics(info);
    case Route::WebFile:
      // Without web files, or when they have no answer for the path, the request falls through to
      // 404.
      if (webFiles_)
        if (std::optional<HttpReply> file = webFiles_->Answer(request)) return file;
      break;
    case Route::NotFound: break;
  }
  return TextReply(404, "error 404\n");
}

std::optional<HttpReply> ScoreRoutes::Submit(const HttpRequest& request, const RequestInfo& info) {
  std::variant<Submission, HttpReply> read = ReadSubmission(ParseQuery(request.rawQuery));
  // A malformed submission is refused before the limiter, so it uses none of the address's
  // allowance.
  if (HttpReply* refused = std::get_if<HttpReply>(&read)) return std::move(*refused);
  if (!limiter_.Allow(info.clientAddress, SubmissionRateLimiter::Clock::now())) return TooManySubmissions();
  // A worker that takes no more work gives StoreBusy at once; an accepted submission returns
  // nothing, its reply coming later.
  if (!worker_.Submit(info.ticket, std::move(std::get<Submission>(read)), SecondsSince1970(),
                      info.clientAddress))
    return StoreBusy();
  return std::nullopt;
}

std::optional<HttpReply> ScoreRoutes::CheckHealth(const RequestInfo& info) {
  // Answered at once only when the worker cannot take the check.
  if (!worker_.CheckHealth(info.ticket)) return HealthReply(false);
  return std::nullopt;
}

HttpReply ScoreRoutes::Metrics(const RequestInfo& info) {
  // Metrics go only to loopback or trusted addresses; any other client gets the refusal reply.
  if (!IsLoopback(info.clientAddress) && !trusted_.Contains(info.clientAddress)) return MetricsRefused();
  HttpReply reply;
  reply.contentType = PrometheusText;
  // Handle runs on the server's thread, where the HTTP counts may be read.
  reply.body = RenderMetrics(http_.Metrics(), worker_.Metrics(), ServerVersion());
  return reply;
}
