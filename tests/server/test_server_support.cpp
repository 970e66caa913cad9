/*
 * Runs a ScoreServer inside the test process on a port the system picks, with its log kept in a
 * temporary file, and gives tests raw loopback sockets to talk to it. TestServer opens the store
 * and may wrap it in ControlledStore, so that a SubmissionGate can hold submissions or a shared
 * flag can make the store fail. It then runs the server loop on its own thread until destruction.
 * TestConnection keeps any bytes received past one reply in pending_, so each ReadReply call takes
 * one reply off the same stream. Fetch and HeaderOf build on these for one-shot requests and
 * header lookups.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "test_server.h"

void SubmissionGate::Open() {
  {
    std::lock_guard lock(mutex_);
    open_ = true;
  }
  // Notifies after the lock is released; open_ is never reset, so once opened the gate stays open.
  opened_.notify_all();
}

void SubmissionGate::WaitUntilOpen() {
  std::unique_lock lock(mutex_);
  // The arrival is counted before blocking, so Arrived() includes submissions still held and those
  // already let through; after Open() the predicate returns at once.
  ++arrived_;
  opened_.wait(lock, [this] { return open_; });
}

int SubmissionGate::Arrived() {
  std::lock_guard lock(mutex_);
  return arrived_;
}

namespace {

// A store whose submissions may wait at a gate and which may be down (it
// then fails what the server asks of it); otherwise it goes straight to the
// real store.
class ControlledStore final : public ScoreStore {
 public:
  ControlledStore(std::unique_ptr<ScoreStore> inner, std::shared_ptr<SubmissionGate> gate,
                  std::shared_ptr<std::atomic<bool>> down)
      : inner_(std::move(inner)), gate_(std::move(gate)), down_(std::move(down)) {}

  // Qualifies, like Import, Remove, the block-list calls and Backup, reaches the real store
  // whether or not the store is down; only Submit, Rows, Ping and LastError look at the flag.
  std::optional<bool> Qualifies(std::string_view game, std::int64_t result) override {
    return inner_->Qualifies(game, result);
  }
  SubmitOutcome Submit(std::string_view game, std::string_view name, std::int64_t result, std::int64_t at,
                       std::string_view client) override {
    // The gate is passed before Down() is checked, so a test can hold a submission, take the store
    // down, then open the gate and see that submission fail.
    if (gate_) gate_->WaitUntilOpen();
    if (Down()) return SubmitOutcome::Failed;
    return inner_->Submit(game, name, result, at, client);
  }
  std::optional<std::vector<StoredRow>> Rows(std::string_view game) override {
    if (Down()) return std::nullopt;
    return inner_->Rows(game);
  }
  bool Import(const AllTables& tables, std::string& error) override { return inner_->Import(tables, error); }
  std::optional<std::size_t> Remove(const std::vector<std::int64_t>& ids) override {
    return inner_->Remove(ids);
  }
  std::optional<std::vector<BlockedNetwork>> BlockList() override { return inner_->BlockList(); }
  bool Block(const BlockedNetwork& network) override { return inner_->Block(network); }
  std::optional<bool> Unblock(std::string_view network) override { return inner_->Unblock(network); }
  bool Ping() override { return !Down() && inner_->Ping(); }
  bool Backup(const std::string& target, std::string& error) override {
    return inner_->Backup(target, error);
  }
  std::string LastError() override {
    return Down() ? "the test has taken the store down" : inner_->LastError();
  }

 private:
  bool Down() const { return down_ && *down_; }

  std::unique_ptr<ScoreStore> inner_;
  std::shared_ptr<SubmissionGate> gate_;
  std::shared_ptr<std::atomic<bool>> down_;
};

}  // namespace

TestServer::TestServer(const std::string& databaseLocation, const TestServerSettings& settings) {
  std::string error;
  std::unique_ptr<ScoreStore> store = OpenScoreStore(databaseLocation, error);
  if (!store) throw std::runtime_error("cannot open the test database: " + error);
  gate_ = settings.gate;
  // The wrapper is added only when a test asks for a gate or a down switch; otherwise the server
  // gets the real store directly.
  if (gate_ || settings.storeDown)
    store = std::make_unique<ControlledStore>(std::move(store), gate_, settings.storeDown);
  logFile_ = std::tmpfile();
  ScoreServerSettings served;
  // Port 0 lets the system choose a free port, which Port() reads back once Listen succeeds.
  served.port = 0;
  served.submissionsPerMinute = settings.submissionsPerMinute;
  for (const std::string& proxy : settings.trustedProxies)
    if (!served.trustedProxies.Add(proxy, error)) throw std::runtime_error(error);
  served.limits = settings.limits;
  served.logTo = logFile_;
  served.logRequests = settings.logRequests;
  served.webFiles = settings.webFiles;
  server_ = std::make_unique<ScoreServer>(std::move(store), served);
  if (!server_->Listen(error)) throw std::runtime_error(error);
  // The thread starts only after Listen succeeded, so Port() is usable as soon as the constructor
  // returns.
  thread_ = std::thread([this] { server_->Run(); });
}

TestServer::~TestServer() {
  if (gate_) gate_->Open();  // nothing may wait at it for ever
  server_->RequestStop();
  thread_.join();
  // The server goes before the log file is closed because it was given logFile_ to write to.
  server_.reset();
  std::fclose(logFile_);
}

std::string TestServer::LogText() const {
  // Pushes out the server's buffered log writes so the read below sees them.
  std::fflush(logFile_);
  std::string text;
  std::rewind(logFile_);
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, logFile_)) > 0) text.append(buffer, count);
  // Returning to the end lets later log lines append after the existing text, and puts a seek
  // between this read and the next write, as stdio update streams require.
  std::fseek(logFile_, 0, SEEK_END);
  return text;
}

TestConnection::TestConnection(int port, const std::string& from) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // Binding to this address before connecting makes the server see the connection as coming from
  // it, for example 127.0.0.2.
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  // If socket() failed, the short-circuit skips bind and connect; any failure leaves fd_ at -1,
  // which Connected() reports.
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
}

TestConnection::~TestConnection() {
  if (fd_ >= 0) close(fd_);
}

TestConnection::TestConnection(TestConnection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}

TestConnection& TestConnection::operator=(TestConnection&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    pending_ = std::move(other.pending_);
  }
  return *this;
}

bool TestConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes sending on a closed connection return an error instead of raising SIGPIPE
    // in the test process; a partial send loops on the rest.
    const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

namespace {

// Waits for bytes until the deadline; false on timeout, error or the end.
bool ReceiveMore(int fd, std::string& into, std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  pollfd waiting{fd, POLLIN, 0};
  // A deadline already passed, a timeout or a poll error all end the wait without reading.
  if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return false;
  char buffer[65536];
  const ssize_t count = recv(fd, buffer, sizeof buffer, 0);
  // recv returning 0 means the server closed the connection.
  if (count <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(count));
  return true;
}

}  // namespace

TestReply TestConnection::ReadReply(std::chrono::milliseconds within, bool withBody) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  TestReply reply{-1, "", ""};
  std::size_t headEnd;
  // Reads until the blank line that ends the head; bytes past it stay in pending_.
  while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos)
    if (!ReceiveMore(fd_, pending_, deadline)) return reply;
  // The head keeps the last header's CRLF, so HeaderOf can find every header as CRLF, name, colon.
  reply.head = pending_.substr(0, headEnd + 2);
  const std::string length = HeaderOf(reply, "Content-Length");
  const std::size_t bodyLength = length.empty() || !withBody ? 0 : std::stoul(length);
  // Example: for "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", headEnd is 34, so 34 + 4 + 5
  // = 43 bytes must be in pending_.
  while (pending_.size() < headEnd + 4 + bodyLength)
    if (!ReceiveMore(fd_, pending_, deadline)) return reply;
  reply.body = pending_.substr(headEnd + 4, bodyLength);
  // Only this reply's bytes are removed; anything after it, such as a next reply, waits in
  // pending_ for the next call.
  pending_.erase(0, headEnd + 4 + bodyLength);
  // "HTTP/1.1 200 OK"
  reply.status = reply.head.size() > 12 ? std::stoi(reply.head.substr(9, 3)) : 0;
  return reply;
}

TestConnection::Ending TestConnection::EndWithin(std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{fd_, POLLIN, 0};
    // At least 1 ms is waited, so a remainder truncated to 0 ms still blocks briefly; a poll
    // timeout or error gives None.
    if (poll(&waiting, 1, static_cast<int>(std::max<long long>(left.count(), 1))) <= 0) return Ending::None;
    char buffer[4096];
    // Data that arrives before the end is read and dropped, then the loop polls again.
    const ssize_t count = recv(fd_, buffer, sizeof buffer, 0);
    if (count == 0) return Ending::Closed;
    // A failing recv, as after a reset, counts as Reset.
    if (count < 0) return Ending::Reset;
  }
  return Ending::None;
}

bool TestConnection::ClosedWithin(std::chrono::milliseconds within) {
  return EndWithin(within) != Ending::None;
}

bool TestConnection::EndedCleanlyWithin(std::chrono::milliseconds within) {
  return EndWithin(within) == Ending::Closed;
}

TestReply Fetch(int port, const std::string& target, const std::string& from, const std::string& extraHeaders) {
  TestConnection connection(port, from);
  if (!connection.Connected() ||
      !connection.Send("GET " + target + " HTTP/1.1\r\nHost: test\r\nConnection: close\r\n" + extraHeaders + "\r\n"))
    return {-1, "", "cannot connect"};
  return connection.ReadReply();
}

std::string HeaderOf(const TestReply& reply, const std::string& name) {
  // The match is case-sensitive, needs exactly one space after the colon, and takes the first
  // matching header.
  const std::string key = "\r\n" + name + ": ";
  const std::size_t at = reply.head.find(key);
  if (at == std::string::npos) return "";
  const std::size_t from = at + key.size();
  // Heads from ReadReply end in CRLF, so the search for the value's end finds one.
  return reply.head.substr(from, reply.head.find("\r\n", from) - from);
}
