#include "server/net/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

using Clock = HttpServer::Clock;
using std::chrono::milliseconds;

// Deadlines are looked at this often; a limit may be overrun by this much.
constexpr milliseconds TickPeriod{250};
// After a reply that closes the connection, what the client still sends is
// read and dropped for a moment, so closing does not reset the connection
// before the client has read the reply.
constexpr milliseconds LingerTime{2000};
constexpr std::size_t MostLingerBytes = 64 * 1024;
// How long requests under way may take to finish once the server stops.
constexpr milliseconds StopGrace{5000};
// Refused connections are counted and logged at most this often.
constexpr std::chrono::seconds RefusalNotePeriod{60};

constexpr std::size_t ReadChunk = 16 * 1024;
constexpr int MostEvents = 256;
constexpr int MostAcceptsPerWake = 128;

constexpr const char* BusyReply =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 40\r\n"
    "Retry-After: 5\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n"
    "the server is busy; please try it again\n";

enum class Phase {
  Reading,    // waiting for (the rest of) a request head
  Waiting,    // the handler answers later
  Writing,    // a reply is being sent
  Lingering,  // the reply was sent and the connection is closing
};

struct Connection {
  int fd = -1;
  std::uint64_t id = 0;
  std::string peer;
  Phase phase = Phase::Reading;
  Clock::time_point deadline;

  std::string in;
  std::size_t scanned = 0;
  bool requestStarted = false;  // some bytes of a request have come
  int served = 0;
  bool keepAlive = true;

  // The request being answered, for its log line.
  std::string method;
  std::string path;
  std::string client;
  Clock::time_point receivedAt;
  bool headOnly = false;

  HttpReply reply;
  std::string replyHead;
  std::size_t written = 0;
  bool closeAfterReply = false;
  std::size_t discarded = 0;

  bool idle = false;
  std::list<int>::iterator idlePosition;
  std::uint32_t events = 0;  // what epoll waits for on it now
};

std::string PeerAddress(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  }
  return CanonicalAddress(text).value_or(text);
}

std::chrono::microseconds Since(Clock::time_point then, Clock::time_point now) {
  return std::chrono::duration_cast<std::chrono::microseconds>(now - then);
}

}  // namespace

struct HttpServer::Loop {
  Loop(const ServerLimits& l, TrustedProxies p, RequestLog& g) : limits(l), proxies(std::move(p)), log(g) {}

  ~Loop() {
    for (auto& [fd, connection] : connections) close(fd);
    for (int fd : {listener, wake, epoll})
      if (fd >= 0) close(fd);
  }

  // --- set-up -------------------------------------------------------------

  bool Listen(const std::string& address, int requestedPort, std::string& error) {
    epoll = epoll_create1(EPOLL_CLOEXEC);
    wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll < 0 || wake < 0) {
      error = std::string("cannot set up: ") + std::strerror(errno);
      return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(requestedPort);
    if (const int problem = getaddrinfo(address.c_str(), service.c_str(), &hints, &found); problem != 0) {
      error = "cannot listen on " + address + ": " + gai_strerror(problem);
      return false;
    }
    for (addrinfo* candidate = found; candidate && listener < 0; candidate = candidate->ai_next) {
      const int fd = socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd < 0) continue;
      const int on = 1;
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      if (bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0) {
        listener = fd;
      } else {
        error = "cannot listen on " + address + ":" + service + ": " + std::strerror(errno);
        close(fd);
      }
    }
    freeaddrinfo(found);
    if (listener < 0) return false;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
    port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    Watch(listener, EPOLLIN, EPOLL_CTL_ADD);
    Watch(wake, EPOLLIN, EPOLL_CTL_ADD);
    return true;
  }

  void Watch(int fd, std::uint32_t events, int operation) {
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    epoll_ctl(epoll, operation, fd, &event);
  }

  // Changes what epoll waits for on a connection, sparing the call when
  // nothing changes (a kept-alive connection reading request after request).
  void WatchFor(Connection& connection, std::uint32_t events) {
    if (connection.events == events) return;
    connection.events = events;
    Watch(connection.fd, events, EPOLL_CTL_MOD);
  }

  // --- the loop -----------------------------------------------------------

  void Run(RequestHandler& requestHandler) {
    handler = &requestHandler;
    Clock::time_point nextTick = Clock::now() + TickPeriod;
    nextRefusalNote = Clock::now();
    epoll_event events[MostEvents];
    while (!(stopping && (connections.empty() || Clock::now() >= stopDeadline))) {
      const auto wait = std::chrono::duration_cast<milliseconds>(nextTick - Clock::now()).count();
      const int count = epoll_wait(epoll, events, MostEvents, static_cast<int>(std::max<long long>(wait, 0)));
      now = Clock::now();
      for (int i = 0; i < count; ++i) {
        const int fd = events[i].data.fd;
        if (fd == listener) {
          AcceptAll();
        } else if (fd == wake) {
          TakeWakeUps();
        } else {
          OnConnectionEvent(fd, events[i].events);
        }
      }
      if (now >= nextTick) {
        Tick();
        nextTick = now + TickPeriod;
      }
    }
    handler = nullptr;
  }

  void TakeWakeUps() {
    std::uint64_t count = 0;
    while (read(wake, &count, sizeof count) > 0) {
    }
    if (stopRequested && !stopping) BeginStop();
    std::vector<std::pair<ReplyTicket, HttpReply>> taken;
    {
      std::lock_guard lock(answersMutex);
      taken.swap(answers);
    }
    for (auto& [ticket, reply] : taken) {
      const auto found = connections.find(ticket.fd);
      if (found == connections.end() || found->second->id != ticket.connection ||
          found->second->phase != Phase::Waiting)
        continue;  // the client has gone meanwhile
      Connection& connection = *found->second;
      if (StartReply(connection, std::move(reply), false)) ProcessInput(connection);
    }
  }

  void Tick() {
    std::vector<int> expired;
    for (auto& [fd, connection] : connections)
      if (connection->phase != Phase::Waiting && now >= connection->deadline) expired.push_back(fd);
    for (int fd : expired) Expire(*connections.at(fd));
    if (acceptPaused && !stopping) {
      acceptPaused = false;
      Watch(listener, EPOLLIN, EPOLL_CTL_MOD);
    }
    if (refused > 0 && now >= nextRefusalNote) {
      log.Note("refused " + std::to_string(refused) + " connections over the connection limits");
      refused = 0;
      nextRefusalNote = now + RefusalNotePeriod;
    }
  }

  void Expire(Connection& connection) {
    if (connection.phase == Phase::Reading && connection.requestStarted) {
      // The request took too long to arrive: say so, then close.
      connection.keepAlive = false;
      RecordRequest(connection, "-", "-");
      StartReply(connection, TextReply(408, "the request took too long to arrive\n"), true);
      return;
    }
    Close(connection);
  }

  // --- connections --------------------------------------------------------

  void AcceptAll() {
    for (int accepted = 0; accepted < MostAcceptsPerWake; ++accepted) {
      sockaddr_storage address{};
      socklen_t length = sizeof address;
      const int fd = accept4(listener, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          // Out of descriptors: stop listening until the next tick rather
          // than being woken for the same waiting connection again and again.
          acceptPaused = true;
          Watch(listener, 0, EPOLL_CTL_MOD);
        }
        return;
      }
      Admit(fd, PeerAddress(address));
    }
  }

  void Admit(int fd, std::string peer) {
    const bool exempt = proxies.Contains(peer);
    const bool overAddress = !exempt && limits.connectionsPerAddress > 0 &&
                             CountOf(peer) >= limits.connectionsPerAddress && !EvictIdle(&peer);
    const bool overTotal = !overAddress && static_cast<int>(connections.size()) >= limits.maxConnections &&
                           !EvictIdle(nullptr);
    if (overAddress || overTotal || stopping) {
      Refuse(fd);
      return;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->id = ++lastConnectionId;
    connection->peer = std::move(peer);
    ++perAddress[connection->peer];
    Connection& added = *connection;
    connections.emplace(fd, std::move(connection));
    added.events = EPOLLIN;
    Watch(fd, EPOLLIN, EPOLL_CTL_ADD);
    AwaitRequest(added);
  }

  int CountOf(const std::string& peer) const {
    const auto found = perAddress.find(peer);
    return found == perAddress.end() ? 0 : found->second;
  }

  // Closes the connection idle the longest (of that address, when given) to
  // make room; false when there is none.
  bool EvictIdle(const std::string* peer) {
    for (int fd : idleOrder) {
      Connection& connection = *connections.at(fd);
      if (peer && connection.peer != *peer) continue;
      Close(connection);
      return true;
    }
    return false;
  }

  void Refuse(int fd) {
    // Read what the client may already have sent, so the reply is not lost
    // to a reset; then answer and close without waiting.
    char scratch[4096];
    for (int reads = 0; reads < 16 && recv(fd, scratch, sizeof scratch, MSG_DONTWAIT) > 0; ++reads) {
    }
    [[maybe_unused]] const ssize_t sent = send(fd, BusyReply, std::strlen(BusyReply), MSG_NOSIGNAL | MSG_DONTWAIT);
    close(fd);
    ++refused;
  }

  void Close(Connection& connection) {
    SetIdle(connection, false);
    if (--perAddress[connection.peer] <= 0) perAddress.erase(connection.peer);
    const int fd = connection.fd;
    close(fd);
    connections.erase(fd);
  }

  void SetIdle(Connection& connection, bool idle) {
    if (connection.idle == idle) return;
    connection.idle = idle;
    if (idle) {
      connection.idlePosition = idleOrder.insert(idleOrder.end(), connection.fd);
    } else {
      idleOrder.erase(connection.idlePosition);
    }
  }

  // Ready for the next request on the connection; false when it was closed
  // instead (an idle connection of a stopping server).
  bool AwaitRequest(Connection& connection) {
    connection.phase = Phase::Reading;
    connection.scanned = 0;
    connection.requestStarted = !connection.in.empty();
    connection.deadline = now + (connection.requestStarted ? limits.requestTimeout : limits.idleTimeout);
    SetIdle(connection, !connection.requestStarted);
    if (stopping && !connection.requestStarted) {
      Close(connection);
      return false;
    }
    WatchFor(connection, EPOLLIN);
    return true;
  }

  void OnConnectionEvent(int fd, std::uint32_t events) {
    const auto found = connections.find(fd);
    if (found == connections.end()) return;
    Connection& connection = *found->second;
    switch (connection.phase) {
      case Phase::Reading:
        if (Receive(connection)) ProcessInput(connection);
        break;
      case Phase::Waiting:
        if (events & (EPOLLERR | EPOLLHUP)) Close(connection);
        break;
      case Phase::Writing:
        if (events & (EPOLLERR | EPOLLHUP)) {
          Close(connection);
        } else if (ContinueReply(connection)) {
          ProcessInput(connection);
        }
        break;
      case Phase::Lingering:
        Discard(connection);
        break;
    }
  }

  // Reads what has come; false when the connection was closed.
  bool Receive(Connection& connection) {
    char buffer[ReadChunk];
    const ssize_t count = recv(connection.fd, buffer, sizeof buffer, 0);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    if (count <= 0) {
      Close(connection);
      return false;
    }
    if (!connection.requestStarted) {
      connection.requestStarted = true;
      connection.deadline = now + limits.requestTimeout;
      SetIdle(connection, false);
    }
    connection.in.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  void Discard(Connection& connection) {
    char buffer[ReadChunk];
    const ssize_t count = recv(connection.fd, buffer, sizeof buffer, 0);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    connection.discarded += count > 0 ? static_cast<std::size_t>(count) : 0;
    if (count <= 0 || connection.discarded > MostLingerBytes) Close(connection);
  }

  // Answers every whole request head received, in order, until one must
  // wait for its reply or the connection closes.
  void ProcessInput(Connection& connection) {
    while (connection.phase == Phase::Reading && !connection.in.empty()) {
      HeadScan scan = ScanRequestHead(connection.in, connection.scanned);
      if (scan.state == HeadState::Incomplete) return;
      lastRequestAt.store(now.time_since_epoch().count(), std::memory_order_relaxed);
      if (scan.state == HeadState::Refused) {
        connection.keepAlive = false;
        RecordRequest(connection, "-", "-");
        StartReply(connection, TextReply(scan.refusal, "bad request: " + scan.reason + "\n"), true);
        return;
      }
      connection.in.erase(0, scan.length);
      connection.scanned = 0;
      const HttpRequest& request = scan.request;
      ++connection.served;
      connection.keepAlive = request.keepAlive && connection.served < limits.requestsPerConnection && !stopping;
      const RequestInfo info{ClientAddress(connection.peer, request.Header("x-forwarded-for"), proxies),
                             {connection.fd, connection.id}};
      connection.client = info.clientAddress;
      RecordRequest(connection, request.method, request.path);
      connection.headOnly = request.method == "HEAD";
      std::optional<HttpReply> reply = handler->Handle(request, info);
      if (!reply) {
        connection.phase = Phase::Waiting;
        WatchFor(connection, 0);
        return;
      }
      if (!StartReply(connection, std::move(*reply), false)) return;
    }
  }

  void RecordRequest(Connection& connection, std::string method, std::string path) {
    connection.method = std::move(method);
    connection.path = std::move(path);
    if (connection.client.empty()) connection.client = connection.peer;
    connection.receivedAt = now;
    connection.headOnly = false;
  }

  // Sends a reply; false when the connection is no longer readable for a
  // further request (closed, still writing, or closing).
  bool StartReply(Connection& connection, HttpReply reply, bool close) {
    connection.closeAfterReply = close || !connection.keepAlive;
    connection.reply = std::move(reply);
    connection.replyHead = FormatReplyHead(connection.reply, !connection.closeAfterReply);
    connection.written = 0;
    connection.phase = Phase::Writing;
    connection.deadline = now + limits.writeTimeout;
    SetIdle(connection, false);
    log.Request({connection.client, connection.method, connection.path, connection.reply.status,
                 connection.reply.Body().size(), Since(connection.receivedAt, now), connection.reply.logNote});
    return ContinueReply(connection);
  }

  // Writes what the socket takes; true once the reply is out and the
  // connection awaits its next request.
  bool ContinueReply(Connection& connection) {
    const std::string_view head = connection.replyHead;
    const std::string_view body = connection.headOnly ? std::string_view() : connection.reply.Body();
    while (connection.written < head.size() + body.size()) {
      iovec parts[2];
      int count = 0;
      if (connection.written < head.size()) {
        parts[count++] = {const_cast<char*>(head.data() + connection.written), head.size() - connection.written};
        parts[count++] = {const_cast<char*>(body.data()), body.size()};
      } else {
        const std::size_t from = connection.written - head.size();
        parts[count++] = {const_cast<char*>(body.data() + from), body.size() - from};
      }
      msghdr message{};
      message.msg_iov = parts;
      message.msg_iovlen = static_cast<std::size_t>(count);
      const ssize_t sent = sendmsg(connection.fd, &message, MSG_NOSIGNAL);
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        WatchFor(connection, EPOLLOUT);
        return false;
      }
      if (sent < 0) {
        Close(connection);
        return false;
      }
      connection.written += static_cast<std::size_t>(sent);
    }
    connection.reply = {};
    connection.replyHead.clear();
    connection.client.clear();
    if (connection.closeAfterReply) {
      Linger(connection);
      return false;
    }
    return AwaitRequest(connection);
  }

  void Linger(Connection& connection) {
    shutdown(connection.fd, SHUT_WR);
    connection.in.clear();
    connection.phase = Phase::Lingering;
    connection.deadline = now + LingerTime;
    WatchFor(connection, EPOLLIN);
  }

  void BeginStop() {
    stopping = true;
    stopDeadline = now + StopGrace;
    epoll_ctl(epoll, EPOLL_CTL_DEL, listener, nullptr);
    close(listener);
    listener = -1;
    while (!idleOrder.empty()) Close(*connections.at(idleOrder.front()));
  }

  ServerLimits limits;
  TrustedProxies proxies;
  RequestLog& log;
  RequestHandler* handler = nullptr;

  int epoll = -1;
  int listener = -1;
  int wake = -1;
  int port = 0;
  bool acceptPaused = false;

  Clock::time_point now = Clock::now();
  std::unordered_map<int, std::unique_ptr<Connection>> connections;
  std::unordered_map<std::string, int> perAddress;
  std::list<int> idleOrder;  // connections with no request under way, the longest idle first
  std::uint64_t lastConnectionId = 0;

  long refused = 0;
  Clock::time_point nextRefusalNote;

  bool stopping = false;
  Clock::time_point stopDeadline;
  std::atomic<bool> stopRequested = false;
  std::atomic<Clock::rep> lastRequestAt{Clock::now().time_since_epoch().count()};

  std::mutex answersMutex;
  std::vector<std::pair<ReplyTicket, HttpReply>> answers;
};

HttpServer::HttpServer(const ServerLimits& limits, TrustedProxies proxies, RequestLog& log)
    : loop_(std::make_unique<Loop>(limits, std::move(proxies), log)) {}

HttpServer::~HttpServer() = default;

bool HttpServer::Listen(const std::string& address, int port, std::string& error) {
  return loop_->Listen(address, port, error);
}

int HttpServer::Port() const { return loop_->port; }

void HttpServer::Run(RequestHandler& handler) { loop_->Run(handler); }

void HttpServer::RequestStop() {
  loop_->stopRequested = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(loop_->wake, &one, sizeof one);
}

void HttpServer::Answer(ReplyTicket ticket, HttpReply reply) {
  {
    std::lock_guard lock(loop_->answersMutex);
    loop_->answers.emplace_back(ticket, std::move(reply));
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(loop_->wake, &one, sizeof one);
}

HttpServer::Clock::time_point HttpServer::LastRequestAt() const {
  return Clock::time_point(Clock::duration(loop_->lastRequestAt.load(std::memory_order_relaxed)));
}
