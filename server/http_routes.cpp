#include "server/http_routes.h"

#include <chrono>

#include "server/score_service.h"

namespace {

constexpr const char* ScoresPath = "/highscores/rotarix/";
constexpr std::size_t WorkerThreads = 32;

void Send(httplib::Response& response, const ServiceReply& reply) {
  response.status = reply.status;
  response.set_header("Cache-Control", "no-store");
  response.set_content(reply.body, reply.contentType.c_str());
}

std::int64_t SecondsSince1970() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void InstallScoreRoutes(httplib::Server& server, ScoreStore& store, SubmissionRateLimiter& limiter) {
  // Every request is a GET with a short query: no body is ever needed, and
  // idle or slow clients do not hold a worker for long.
  server.set_payload_max_length(1024);
  server.set_read_timeout(5);
  server.set_write_timeout(5);
  server.set_keep_alive_max_count(100);
  server.set_keep_alive_timeout(2);
  // Answers are one small write: send them at once rather than wait for the
  // client's acknowledgement of the previous packet.
  server.set_tcp_nodelay(true);
  // A worker serves one connection at a time for as long as it is kept
  // alive, so keep enough of them that a few idle browsers cannot block the
  // game's requests.
  server.new_task_queue = [] { return new httplib::ThreadPool(WorkerThreads); };

  server.Get(R"(/highscores/rotarix/ishighscore\.php)", [&store](const httplib::Request& request,
                                                                  httplib::Response& response) {
    Send(response, AnswerIsHighScore(store, request.params));
  });
  server.Get(R"(/highscores/rotarix/scoresubmitter\.php)",
             [&store, &limiter](const httplib::Request& request, httplib::Response& response) {
               const SubmissionContext context{request.remote_addr, SubmissionRateLimiter::Clock::now(),
                                               SecondsSince1970()};
               Send(response, AnswerSubmission(store, limiter, request.params, context));
             });
  server.Get(R"(/highscores/rotarix/(index\.html?|index\.php)?)",
             [&store](const httplib::Request&, httplib::Response& response) {
               Send(response, AnswerScoresPage(store));
             });
  server.Get(R"(/|/highscores/rotarix)", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(ScoresPath);
  });
  server.Get(R"(/download\.php)", [](const httplib::Request& request, httplib::Response& response) {
    Send(response, AnswerDownloadPage(request.params));
  });

  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    // Only fill in bodies the handlers left empty (a 404 of an unknown path,
    // or httplib's own refusals such as 413 and 414).
    if (response.body.empty())
      response.set_content("error " + std::to_string(response.status) + "\n", "text/plain; charset=utf-8");
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    response.status = 500;
    response.set_content("internal error\n", "text/plain; charset=utf-8");
  });
}
