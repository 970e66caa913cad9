/*
 * Joins the event loop, the connections and the listener: the listener's accepted descriptors go
 * to Connections::Admit, and a 250 ms tick runs the connections' deadlines and resumes a paused
 * listener. Other threads reach the loop only through the stop flag and a mutex-guarded queue of
 * answers, each followed by WakeUp. The loop's wake-up handler then begins the stop and delivers
 * the queued answers on the loop's own thread.
 */
#include "server/net/http_server.h"

namespace {

// Deadlines are looked at this often; a limit may be overrun by this much.
constexpr std::chrono::milliseconds TickPeriod{250};

}  // namespace

// loop_ is declared first, so it exists before the members handed a reference to it.
HttpServer::HttpServer(const ServerLimits& limits, TrustedProxies proxies, RequestLog& log)
    : connections_(loop_, limits, std::move(proxies), log),
      listener_(loop_, [this](int fd, std::string peer) { connections_.Admit(fd, std::move(peer)); }) {
  loop_.OnWakeUp([this] { TakeWakeUps(); });
  loop_.Every(TickPeriod, [this] { Tick(); });
}

bool HttpServer::Listen(const std::string& address, int port, std::string& error) {
  // The loop must be open first, since Listen registers the socket with it.
  return loop_.Open(error) && listener_.Listen(address, port, error);
}

void HttpServer::Run(RequestHandler& handler) {
  connections_.ServeWith(&handler);
  loop_.RunUntil([this] { return connections_.Finished(Clock::now()); });
  connections_.ServeWith(nullptr);
}

void HttpServer::RequestStop() {
  stopRequested_ = true;
  loop_.WakeUp();
}

void HttpServer::Answer(ReplyTicket ticket, HttpReply reply) {
  if (ticket.fd < 0) return;
  {
    std::lock_guard lock(answersMutex_);
    answers_.emplace_back(ticket, std::move(reply));
  }
  loop_.WakeUp();
}

void HttpServer::TakeWakeUps() {
  if (stopRequested_ && !connections_.Stopping()) {
    listener_.Close();
    connections_.BeginStop();
  }
  std::vector<std::pair<ReplyTicket, HttpReply>> taken;
  {
    std::lock_guard lock(answersMutex_);
    // Swapping out the queue keeps the lock short; Deliver runs without it, so other threads can
    // queue meanwhile.
    taken.swap(answers_);
  }
  for (auto& [ticket, reply] : taken) connections_.Deliver(ticket, std::move(reply));
}

void HttpServer::Tick() {
  connections_.Tick();
  // Once stopping, the listener is closed, so it is not re-armed.
  if (!connections_.Stopping()) listener_.ResumeIfPaused();
}
