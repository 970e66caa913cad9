// The HTTP/1.1 server: one thread waits on every connection at once
// (epoll), so a connection that is idle or sends its request slowly costs a
// little memory, never a thread. The handler answers most requests at once;
// an answer that needs the database comes later from another thread
// through Answer().
//
// What a client may hold:
//   - a whole request head must arrive within requestTimeout of its first
//     byte (408, then the connection closes);
//   - a connection with no request under way closes after idleTimeout, and
//     sooner when the server is full: a new connection over a limit first
//     takes the place of the connection idle the longest (of its own
//     address for the per-address limit);
//   - past maxConnections, or connectionsPerAddress from one address, a new
//     connection is answered 503 and closed at once;
//   - a reply must be taken within writeTimeout.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "server/http/http_reply.h"
#include "server/http/request_head.h"
#include "server/net/client_address.h"
#include "server/request_log.h"

struct ServerLimits {
  int maxConnections = 1024;
  int connectionsPerAddress = 32;  // 0: no limit per address
  std::chrono::milliseconds requestTimeout{10000};
  std::chrono::milliseconds idleTimeout{5000};
  std::chrono::milliseconds writeTimeout{10000};
  int requestsPerConnection = 1000;
};

// Names a request whose reply comes later.
struct ReplyTicket {
  int fd = -1;
  std::uint64_t connection = 0;
};

struct RequestInfo {
  // The client, after X-Forwarded-For when the peer is a trusted proxy.
  std::string clientAddress;
  ReplyTicket ticket;
};

class RequestHandler {
 public:
  virtual ~RequestHandler() = default;
  // The reply, or nothing when it will come later through
  // HttpServer::Answer with info.ticket. Called on the server's thread.
  virtual std::optional<HttpReply> Handle(const HttpRequest& request, const RequestInfo& info) = 0;
};

class HttpServer {
 public:
  using Clock = std::chrono::steady_clock;

  // Trusted proxies are believed in X-Forwarded-For and are not held to
  // the per-address limit (every client behind them shares their address).
  HttpServer(const ServerLimits& limits, TrustedProxies proxies, RequestLog& log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; port 0 picks a free port. False with the reason.
  bool Listen(const std::string& address, int port, std::string& error);
  int Port() const;

  // Serves until RequestStop(); then stops accepting, lets the requests
  // under way finish (for a few seconds at most) and returns.
  void Run(RequestHandler& handler);

  // From any thread.
  void RequestStop();
  void Answer(ReplyTicket ticket, HttpReply reply);
  Clock::time_point LastRequestAt() const;

 private:
  struct Loop;
  std::unique_ptr<Loop> loop_;
};
