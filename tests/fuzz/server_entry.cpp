// Today's HTTP layer is cpp-httplib: its query parser, and its server's
// handling of one request read from a buffer instead of a socket.
#include "tests/fuzz/server_entry.h"

#include <httplib.h>

#include <chrono>
#include <memory>

#include "server/http_routes.h"
#include "server/rate_limiter.h"
#include "server/score_service.h"
#include "server/score_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The service as the server program sets it up, on a database in memory.
struct Service {
  Service() : limiter(20, std::chrono::minutes(1)) {
    std::string error;
    store = ScoreStore::Open(":memory:", error);
    Require(store != nullptr, "a database in memory");
  }
  std::unique_ptr<ScoreStore> store;
  SubmissionRateLimiter limiter;
};

Service& TheService() {
  static Service& service = *new Service;
  return service;
}

// Reaches httplib's handling of one request on any stream.
class BufferServer : public httplib::Server {
 public:
  BufferServer() { InstallScoreRoutes(*this, *TheService().store, TheService().limiter); }

  std::string Answer(std::string_view request) {
    httplib::detail::BufferStream stream;
    // The stream reads what was written to it first, then takes the answer.
    stream.write(request.data(), request.size());
    bool closed = false;
    process_request(stream, true, closed, [](httplib::Request&) {});
    return stream.get_buffer().substr(request.size());
  }
};

std::string Describe(const ServiceReply& reply) {
  return std::to_string(reply.status) + " " + reply.body + "\n";
}

}  // namespace

std::string AnswerQueryForFuzzing(std::string_view query) {
  httplib::Params params;
  httplib::detail::parse_query_text(std::string(query), params);
  Service& service = TheService();
  const SubmissionContext context{"127.0.0.1", SubmissionRateLimiter::Clock::now(), 1700000000};
  return Describe(AnswerIsHighScore(*service.store, params)) +
         Describe(AnswerSubmission(*service.store, service.limiter, params, context)) +
         Describe(AnswerDownloadPage(params));
}

std::string AnswerRawRequestForFuzzing(std::string_view request) {
  static BufferServer& server = *new BufferServer;
  return server.Answer(request);
}
