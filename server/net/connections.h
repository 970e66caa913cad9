// The life of the HTTP server's connections, from admission to close: who
// may connect (the limits, and who makes room), reading a request head,
// handing it to the service, writing the reply, and closing. Everything
// runs on the event loop's thread.
//
// What a client may hold:
//   - a whole request head must arrive within requestTimeout of its first
//     byte (408, then the connection closes), and every byte of it counts
//     toward the head's size limit, empty lines before it included;
//   - a connection with no request under way closes after idleTimeout;
//   - past connectionsPerAddress from one address, a new connection is
//     answered 503 at once, and the connections admitted keep working:
//     none of them is closed to make room for another from its address;
//   - at maxConnections a new connection takes the place of a connection
//     that is not being answered: the unfinished request head that has
//     waited the longest while such heads hold more than half of the
//     connections, else the connection idle the longest, else the oldest
//     unfinished head; when every connection is being answered, the new one
//     is answered 503 at once. So slow heads, however many addresses they
//     come from, can never keep a real client out;
//   - a connection answered 503 is shut for writing and what its client
//     sends meanwhile is read and dropped for a moment, so the client reads
//     the 503 instead of a reset;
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
#include "server/net/http_metrics.h"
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

  // The counts so far, with the connections open now. On the loop's thread.
  HttpMetrics Metrics() const;

  void OnReady(int fd, std::uint32_t events) override;

 private:
  struct Connection;

  // Where a connection waits for a request, for making room.
  enum class Queue { None, Idle, UnfinishedHead };

  // Admission.
  bool OverAddressLimit(const std::string& peer) const;
  bool OverTotalLimit();
  int CountOf(const std::string& peer) const;
  bool MakeRoom();
  void Refuse(int fd, std::string peer, ConnectionRefusal reason);
  void NoteRefusals();

  // A connection's life.
  Connection& Add(int fd, std::string peer, bool admitted);
  void Close(Connection& connection);
  void SetQueue(Connection& connection, Queue queue);
  void WatchFor(Connection& connection, std::uint32_t events);
  bool AwaitRequest(Connection& connection);
  bool Receive(Connection& connection);
  void Discard(Connection& connection);
  void ProcessInput(Connection& connection);
  void RecordRequest(Connection& connection, std::string method, std::string path, std::string_view route);
  bool StartReply(Connection& connection, HttpReply reply, bool close);
  bool ContinueReply(Connection& connection);
  void Linger(Connection& connection);
  void Expire(Connection& connection);

  EventLoop& loop_;
  ServerLimits limits_;
  TrustedProxies proxies_;
  RequestLog& log_;
  RequestHandler* handler_ = nullptr;

  // Every connection, the admitted ones and those answered 503 that linger.
  std::unordered_map<int, std::unique_ptr<Connection>> open_;
  std::size_t admitted_ = 0;
  std::size_t lingeringRefusals_ = 0;
  std::unordered_map<std::string, int> perAddress_;  // admitted connections by peer
  std::list<int> idleOrder_;                         // admitted, no request under way: the longest idle first
  std::list<int> headOrder_;  // admitted, a head partly received: the longest waiting first
  std::uint64_t lastConnectionId_ = 0;

  HttpMetrics metrics_;
  long refused_ = 0;
  Clock::time_point nextRefusalNote_;

  bool stopping_ = false;
  Clock::time_point stopDeadline_;
  std::atomic<Clock::rep> lastRequestAt_{Clock::now().time_since_epoch().count()};
};
