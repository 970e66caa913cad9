#include "server/net/connections.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "server/http/request_head.h"

namespace {

using std::chrono::milliseconds;

// After a reply that closes the connection, what the client still sends is
// read and dropped for a moment, so closing does not reset the connection
// before the client has read the reply.
constexpr milliseconds LingerTime{2000};
constexpr std::size_t MostLingerBytes = 64 * 1024;
// How long requests under way may take to finish once the server stops.
constexpr milliseconds StopGrace{5000};
// Refused connections are counted and logged at most this often.
constexpr std::chrono::seconds RefusalNotePeriod{60};
// Connections answered 503 that linger at once; past that many, a refused
// connection is closed straight after its 503 (under a flood of
// connections, which a reset then does not harm).
constexpr std::size_t MostLingeringRefusals = 256;
// Unfinished request heads make room first while they hold more than
// 1/HeadShareDivisor of the connections.
constexpr std::size_t HeadShareDivisor = 2;
// What the log and the metrics count a refused request head under.
constexpr std::string_view BadHeadRoute = "bad_head";

constexpr std::size_t ReadChunk = 16 * 1024;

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

std::chrono::microseconds Since(Connections::Clock::time_point then, Connections::Clock::time_point now) {
  return std::chrono::duration_cast<std::chrono::microseconds>(now - then);
}

}  // namespace

struct Connections::Connection {
  int fd = -1;
  std::uint64_t id = 0;
  std::string peer;
  Phase phase = Phase::Reading;
  Clock::time_point deadline;

  bool admitted = true;  // false: answered 503, lingering until it closes
  RequestHeadReader head;
  bool requestStarted = false;  // some bytes of a request have come
  int served = 0;
  bool keepAlive = true;

  // The request being answered, for its log line.
  std::string method;
  std::string path;
  std::string client;
  std::string_view route = BadHeadRoute;
  Clock::time_point receivedAt;
  bool headOnly = false;

  HttpReply reply;
  std::string replyHead;
  std::size_t written = 0;
  bool closeAfterReply = false;
  std::size_t discarded = 0;

  Queue queue = Queue::None;
  std::list<int>::iterator queuePosition;
  std::uint32_t events = 0;  // what the loop watches it for now
};

Connections::Connections(EventLoop& loop, const ServerLimits& limits, TrustedProxies proxies, RequestLog& log)
    : loop_(loop), limits_(limits), proxies_(std::move(proxies)), log_(log) {}

Connections::~Connections() {
  for (auto& [fd, connection] : open_) close(fd);
}

void Connections::ServeWith(RequestHandler* handler) {
  handler_ = handler;
  nextRefusalNote_ = Clock::now();
}

bool Connections::Finished(Clock::time_point now) const {
  return stopping_ && (admitted_ == 0 || now >= stopDeadline_);
}

Connections::Clock::time_point Connections::LastRequestAt() const {
  return Clock::time_point(Clock::duration(lastRequestAt_.load(std::memory_order_relaxed)));
}

HttpMetrics Connections::Metrics() const {
  HttpMetrics now = metrics_;
  now.open = admitted_;
  now.idle = idleOrder_.size();
  now.unfinishedHeads = headOrder_.size();
  return now;
}

// --- admission: who may connect, and who makes room -----------------------

void Connections::Admit(int fd, std::string peer) {
  ++metrics_.accepted;
  if (stopping_) {
    close(fd);
    return;
  }
  if (OverAddressLimit(peer)) {
    Refuse(fd, std::move(peer), ConnectionRefusal::AddressLimit);
    return;
  }
  if (OverTotalLimit()) {
    Refuse(fd, std::move(peer), ConnectionRefusal::TotalLimit);
    return;
  }
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  AwaitRequest(Add(fd, std::move(peer), true));
}

Connections::Connection& Connections::Add(int fd, std::string peer, bool admitted) {
  auto connection = std::make_unique<Connection>();
  connection->fd = fd;
  connection->id = ++lastConnectionId_;
  connection->peer = std::move(peer);
  connection->admitted = admitted;
  if (admitted) {
    ++perAddress_[connection->peer];
    ++admitted_;
  } else {
    ++lingeringRefusals_;
  }
  Connection& added = *connection;
  open_.emplace(fd, std::move(connection));
  added.events = IoEvent::Readable;
  loop_.Watch(fd, IoEvent::Readable, *this);
  return added;
}

// Whether one more connection from the peer is over its address's limit.
// Nothing makes room here: the connections the address holds are working
// (or, when they are slow, the address has only itself to blame), and
// closing one would cut off a client that is about to send its next
// request. Trusted proxies are never limited.
bool Connections::OverAddressLimit(const std::string& peer) const {
  if (proxies_.Contains(peer) || limits_.connectionsPerAddress <= 0) return false;
  return CountOf(peer) >= limits_.connectionsPerAddress;
}

// Whether one more connection is over the total limit, once a connection
// that is not being answered has made room (when there is one).
bool Connections::OverTotalLimit() {
  return static_cast<int>(admitted_) >= limits_.maxConnections && !MakeRoom();
}

int Connections::CountOf(const std::string& peer) const {
  const auto found = perAddress_.find(peer);
  return found == perAddress_.end() ? 0 : found->second;
}

// Closes a connection that is not being answered to make room for a new
// one: the unfinished head that has waited the longest while such heads
// hold more than their share, else the connection idle the longest, else
// the oldest unfinished head. False when every connection is being
// answered.
bool Connections::MakeRoom() {
  const bool headsOverShare =
      headOrder_.size() * HeadShareDivisor > static_cast<std::size_t>(limits_.maxConnections);
  if (!idleOrder_.empty() && !headsOverShare) {
    metrics_.CountRefusal(ConnectionRefusal::MadeRoomIdle);
    Close(*open_.at(idleOrder_.front()));
    return true;
  }
  if (headOrder_.empty()) return false;
  Connection& oldest = *open_.at(headOrder_.front());
  metrics_.CountRefusal(ConnectionRefusal::MadeRoomHead);
  [[maybe_unused]] const ssize_t sent =
      send(oldest.fd, BusyReply, std::strlen(BusyReply), MSG_NOSIGNAL | MSG_DONTWAIT);
  Close(oldest);
  return true;
}

void Connections::Refuse(int fd, std::string peer, ConnectionRefusal reason) {
  metrics_.CountRefusal(reason);
  ++refused_;
  // The 503 goes out at once. The connection is then shut for writing and
  // what the client sends meanwhile (its request, already on the way) is
  // read and dropped until it closes: closing with unread bytes would reset
  // the connection, and the client could lose the 503.
  [[maybe_unused]] const ssize_t sent =
      send(fd, BusyReply, std::strlen(BusyReply), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (lingeringRefusals_ >= MostLingeringRefusals) {
    close(fd);
    return;
  }
  Linger(Add(fd, std::move(peer), false));
}

void Connections::NoteRefusals() {
  const Clock::time_point now = loop_.Now();
  if (refused_ == 0 || now < nextRefusalNote_) return;
  log_.Note("refused " + std::to_string(refused_) + " connections over the connection limits");
  refused_ = 0;
  nextRefusalNote_ = now + RefusalNotePeriod;
}

// --- deadlines and stopping ---------------------------------------------------

void Connections::Tick() {
  const Clock::time_point now = loop_.Now();
  std::vector<int> expired;
  for (auto& [fd, connection] : open_)
    if (connection->phase != Phase::Waiting && now >= connection->deadline) expired.push_back(fd);
  for (int fd : expired) Expire(*open_.at(fd));
  NoteRefusals();
}

void Connections::Expire(Connection& connection) {
  if (connection.phase == Phase::Reading && connection.requestStarted) {
    // The request took too long to arrive: say so, then close.
    metrics_.CountRefusal(ConnectionRefusal::RequestTimeout);
    connection.keepAlive = false;
    RecordRequest(connection, "-", "-", BadHeadRoute);
    StartReply(connection, TextReply(408, "the request took too long to arrive\n"), true);
    return;
  }
  Close(connection);
}

void Connections::BeginStop() {
  stopping_ = true;
  stopDeadline_ = loop_.Now() + StopGrace;
  while (!idleOrder_.empty()) Close(*open_.at(idleOrder_.front()));
}

// --- a connection's life: read a head, answer it, write the reply, close -----

void Connections::Close(Connection& connection) {
  SetQueue(connection, Queue::None);
  if (connection.admitted) {
    if (--perAddress_[connection.peer] <= 0) perAddress_.erase(connection.peer);
    --admitted_;
  } else {
    --lingeringRefusals_;
  }
  const int fd = connection.fd;
  loop_.Forget(fd);
  close(fd);
  open_.erase(fd);
}

// Moves a connection to the end of the queue it now waits in (or out of
// both): each queue is kept in the order its connections started waiting.
void Connections::SetQueue(Connection& connection, Queue queue) {
  if (connection.queue == queue) return;
  if (connection.queue == Queue::Idle) idleOrder_.erase(connection.queuePosition);
  if (connection.queue == Queue::UnfinishedHead) headOrder_.erase(connection.queuePosition);
  connection.queue = queue;
  if (queue == Queue::Idle) connection.queuePosition = idleOrder_.insert(idleOrder_.end(), connection.fd);
  if (queue == Queue::UnfinishedHead)
    connection.queuePosition = headOrder_.insert(headOrder_.end(), connection.fd);
}

// Changes what the loop watches a connection for, sparing the call when
// nothing changes (a kept-alive connection reading request after request).
void Connections::WatchFor(Connection& connection, std::uint32_t events) {
  if (connection.events == events) return;
  connection.events = events;
  loop_.Change(connection.fd, events);
}

// Ready for the next request on the connection; false when it was closed
// instead (an idle connection of a stopping server).
bool Connections::AwaitRequest(Connection& connection) {
  connection.phase = Phase::Reading;
  connection.requestStarted = connection.head.Started();
  connection.deadline =
      loop_.Now() + (connection.requestStarted ? limits_.requestTimeout : limits_.idleTimeout);
  SetQueue(connection, connection.requestStarted ? Queue::UnfinishedHead : Queue::Idle);
  if (stopping_ && !connection.requestStarted) {
    Close(connection);
    return false;
  }
  WatchFor(connection, IoEvent::Readable);
  return true;
}

void Connections::OnReady(int fd, std::uint32_t events) {
  const auto found = open_.find(fd);
  if (found == open_.end()) return;
  Connection& connection = *found->second;
  const bool broken = (events & (IoEvent::Error | IoEvent::HangUp)) != 0;
  switch (connection.phase) {
    case Phase::Reading:
      if (Receive(connection)) ProcessInput(connection);
      break;
    case Phase::Waiting:
      if (broken) Close(connection);
      break;
    case Phase::Writing:
      if (broken) {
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

// Reads what has come, no more than the head in progress may still take;
// false when the connection was closed.
bool Connections::Receive(Connection& connection) {
  char buffer[ReadChunk];
  const std::size_t room = std::min(sizeof buffer, connection.head.Room());
  const ssize_t count = recv(connection.fd, buffer, room, 0);
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
  if (count <= 0) {
    Close(connection);
    return false;
  }
  if (!connection.requestStarted) {
    connection.requestStarted = true;
    connection.deadline = loop_.Now() + limits_.requestTimeout;
    SetQueue(connection, Queue::UnfinishedHead);
  }
  connection.head.Add(std::string_view(buffer, static_cast<std::size_t>(count)));
  return true;
}

void Connections::Discard(Connection& connection) {
  char buffer[ReadChunk];
  const ssize_t count = recv(connection.fd, buffer, sizeof buffer, 0);
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  connection.discarded += count > 0 ? static_cast<std::size_t>(count) : 0;
  if (count <= 0 || connection.discarded > MostLingerBytes) Close(connection);
}

// Answers every whole request head received, in order, until one must
// wait for its reply or the connection closes.
void Connections::ProcessInput(Connection& connection) {
  while (connection.phase == Phase::Reading) {
    HeadScan scan = connection.head.Next();
    if (scan.state == HeadState::Incomplete) return;
    lastRequestAt_.store(loop_.Now().time_since_epoch().count(), std::memory_order_relaxed);
    if (scan.state == HeadState::Refused) {
      connection.keepAlive = false;
      RecordRequest(connection, "-", "-", BadHeadRoute);
      StartReply(connection, TextReply(scan.refusal, "bad request: " + scan.reason + "\n"), true);
      return;
    }
    const HttpRequest& request = scan.request;
    ++connection.served;
    connection.keepAlive =
        request.keepAlive && connection.served < limits_.requestsPerConnection && !stopping_;
    const RequestInfo info{ClientAddress(connection.peer, request.Header("x-forwarded-for"), proxies_),
                           {connection.fd, connection.id}};
    connection.client = info.clientAddress;
    RecordRequest(connection, request.method, request.path, handler_->RouteOf(request));
    connection.headOnly = request.method == "HEAD";
    std::optional<HttpReply> reply = handler_->Handle(request, info);
    if (!reply) {
      connection.phase = Phase::Waiting;
      SetQueue(connection, Queue::None);
      WatchFor(connection, IoEvent::None);
      return;
    }
    if (!StartReply(connection, std::move(*reply), false)) return;
  }
}

void Connections::Deliver(ReplyTicket ticket, HttpReply reply) {
  const auto found = open_.find(ticket.fd);
  if (found == open_.end()) return;  // the client has gone meanwhile
  Connection& connection = *found->second;
  if (connection.id != ticket.connection || connection.phase != Phase::Waiting) return;
  if (StartReply(connection, std::move(reply), false)) ProcessInput(connection);
}

void Connections::RecordRequest(Connection& connection, std::string method, std::string path,
                                std::string_view route) {
  connection.method = std::move(method);
  connection.path = std::move(path);
  connection.route = route;
  if (connection.client.empty()) connection.client = connection.peer;
  connection.receivedAt = loop_.Now();
  connection.headOnly = false;
}

// Sends a reply; false when the connection is no longer readable for a
// further request (closed, still writing, or closing).
bool Connections::StartReply(Connection& connection, HttpReply reply, bool close) {
  const Clock::time_point now = loop_.Now();
  connection.closeAfterReply = close || !connection.keepAlive;
  connection.reply = std::move(reply);
  connection.replyHead = FormatReplyHead(connection.reply, !connection.closeAfterReply);
  connection.written = 0;
  connection.phase = Phase::Writing;
  connection.deadline = now + limits_.writeTimeout;
  SetQueue(connection, Queue::None);
  const std::chrono::microseconds took = Since(connection.receivedAt, now);
  metrics_.CountRequest(connection.route, connection.reply.status, took);
  log_.Request({connection.client, connection.method, connection.path, connection.reply.status,
                connection.reply.Body().size(), took, connection.reply.logNote});
  return ContinueReply(connection);
}

// Writes what the socket takes; true once the reply is out and the
// connection awaits its next request.
bool Connections::ContinueReply(Connection& connection) {
  const std::string_view head = connection.replyHead;
  const std::string_view body = connection.headOnly ? std::string_view() : connection.reply.Body();
  while (connection.written < head.size() + body.size()) {
    iovec parts[2];
    int count = 0;
    if (connection.written < head.size()) {
      const std::size_t from = connection.written;
      parts[count++] = {const_cast<char*>(head.data() + from), head.size() - from};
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
      WatchFor(connection, IoEvent::Writable);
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

void Connections::Linger(Connection& connection) {
  shutdown(connection.fd, SHUT_WR);
  connection.head.Clear();
  connection.phase = Phase::Lingering;
  connection.deadline = loop_.Now() + LingerTime;
  WatchFor(connection, IoEvent::Readable);
}
