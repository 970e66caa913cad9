// The HTTP/1.1 server: one thread waits on every connection at once (an
// event loop over epoll), so a connection that is idle or sends its request
// slowly costs a little memory, never a thread. The handler answers most
// requests at once; an answer that needs the database comes later from
// another thread through Answer().
//
// It is made of three parts: the event loop (event_loop.h: epoll, the
// wake-up, the tick), the listener (listener.h: the socket connections
// arrive on) and the connections (connections.h: their limits and
// deadlines, and each one's life from request head to reply).
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/http/http_reply.h"
#include "server/net/client_address.h"
#include "server/net/connections.h"
#include "server/net/event_loop.h"
#include "server/net/listener.h"
#include "server/net/request_handler.h"
#include "server/request_log.h"

class HttpServer {
 public:
  using Clock = EventLoop::Clock;

  // Trusted proxies are believed in X-Forwarded-For and are not held to
  // the per-address limit (every client behind them shares their address).
  HttpServer(const ServerLimits& limits, TrustedProxies proxies, RequestLog& log);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; port 0 picks a free port. False with the reason.
  bool Listen(const std::string& address, int port, std::string& error);
  int Port() const { return listener_.Port(); }

  // Serves until RequestStop(); then stops accepting, lets the requests
  // under way finish (for a few seconds at most) and returns.
  void Run(RequestHandler& handler);

  // From any thread. An answer whose ticket names no connection (the
  // default ticket) goes nowhere.
  void RequestStop();
  void Answer(ReplyTicket ticket, HttpReply reply);
  Clock::time_point LastRequestAt() const { return connections_.LastRequestAt(); }
  // The HTTP layer's counts, for /metrics: on the server's thread only.
  HttpMetrics Metrics() const { return connections_.Metrics(); }

 private:
  void TakeWakeUps();
  void Tick();

  EventLoop loop_;
  Connections connections_;
  Listener listener_;

  std::atomic<bool> stopRequested_ = false;
  std::mutex answersMutex_;
  std::vector<std::pair<ReplyTicket, HttpReply>> answers_;
};
