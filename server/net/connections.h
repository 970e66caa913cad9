// The life of the HTTP server's connections, from admission to close: who
// may connect (the limits, and who makes room), reading a request head,
// handing it to the service, writing the reply, and closing. Everything
// runs on the event loop's thread.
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

#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "server/http/http_reply.h"
#include "server/net/client_address.h"
#include "server/net/event_loop.h"
#include "server/net/request_handler.h"
#include "server/request_log.h"

struct ServerLimits {
  int maxConnections = 1024;
  int connectionsPerAddress = 32;  // 0: no limit per address
  std::chrono::milliseconds requestTimeout{10000};
  std::chrono::milliseconds idleTimeout{5000};
  std::chrono::milliseconds writeTimeout{10000};
  int requestsPerConnection = 1000;
};

class Connections final : public IoWatcher {
 public:
  using Clock = EventLoop::Clock;

  // Trusted proxies are believed in X-Forwarded-For and are not held to
  // the per-address limit (every client behind them shares their address).
  Connections(EventLoop& loop, const ServerLimits& limits, TrustedProxies proxies, RequestLog& log);
  // Closes every connection still open.
  ~Connections();
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;

  // Requests go to the handler from now on; null: to none (the server has
  // stopped running).
  void ServeWith(RequestHandler* handler);

  // A connection the listener accepted: admitted under the limits, or
  // answered 503 and closed at once.
  void Admit(int fd, std::string peer);
  // A reply that came later: sent when its connection still waits for it.
  void Deliver(ReplyTicket ticket, HttpReply reply);
  // Looks at the deadlines; called every tick.
  void Tick();

  // No new connections or requests: idle connections close now, the others
  // when their request is answered.
  void BeginStop();
  bool Stopping() const { return stopping_; }
  // Stopping, and every connection has closed or the time for the requests
  // under way to finish has passed.
  bool Finished(Clock::time_point now) const;

  // When the last whole request head came (or, before any, when the
  // connections were made). From any thread.
  Clock::time_point LastRequestAt() const;

  void OnReady(int fd, std::uint32_t events) override;

 private:
  struct Connection;

  // Admission.
  bool OverAddressLimit(const std::string& peer);
  bool OverTotalLimit();
  int CountOf(const std::string& peer) const;
  bool EvictIdle(const std::string* peer);
  void Refuse(int fd);
  void NoteRefusals();

  // A connection's life.
  void Close(Connection& connection);
  void SetIdle(Connection& connection, bool idle);
  void WatchFor(Connection& connection, std::uint32_t events);
  bool AwaitRequest(Connection& connection);
  bool Receive(Connection& connection);
  void Discard(Connection& connection);
  void ProcessInput(Connection& connection);
  void RecordRequest(Connection& connection, std::string method, std::string path);
  bool StartReply(Connection& connection, HttpReply reply, bool close);
  bool ContinueReply(Connection& connection);
  void Linger(Connection& connection);
  void Expire(Connection& connection);

  EventLoop& loop_;
  ServerLimits limits_;
  TrustedProxies proxies_;
  RequestLog& log_;
  RequestHandler* handler_ = nullptr;

  std::unordered_map<int, std::unique_ptr<Connection>> open_;
  std::unordered_map<std::string, int> perAddress_;
  std::list<int> idleOrder_;  // connections with no request under way, the longest idle first
  std::uint64_t lastConnectionId_ = 0;

  long refused_ = 0;
  Clock::time_point nextRefusalNote_;

  bool stopping_ = false;
  Clock::time_point stopDeadline_;
  std::atomic<Clock::rep> lastRequestAt_{Clock::now().time_since_epoch().count()};
};
