// The score server in the test's own process, on a free port of 127.0.0.1,
// wired as the program wires it (ScoreServer); and a client on raw
// sockets that can do what careless clients do (send half a request, stay
// silent, come from another loopback address).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/score_server.h"

// Holds every submission at the store until it is opened, so the requests
// that carry them stay "being answered" for as long as a test needs.
class SubmissionGate {
 public:
  void Open();
  void WaitUntilOpen();
  // How many submissions have come to the store (and wait, until opened).
  int Arrived();

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  int arrived_ = 0;
};

// What a test may change of the program's settings (ScoreServerSettings);
// the server listens on a free port, and has no submission limit unless
// one is set.
struct TestServerSettings {
  ServerLimits limits;
  int submissionsPerMinute = 0;
  std::vector<std::string> trustedProxies;
  bool logRequests = false;
  std::shared_ptr<SubmissionGate> gate;  // none: submissions go straight to the store
  // While true, the store fails every question (as a database that went away).
  std::shared_ptr<std::atomic<bool>> storeDown;
  const WebFiles* webFiles = nullptr;  // served under /play/; must outlive the server
};

class TestServer {
 public:
  // Opens the store at the location and serves it; check Port() > 0.
  explicit TestServer(const std::string& databaseLocation, const TestServerSettings& settings = {});
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int Port() const { return server_->Port(); }
  ScoreStore& Store() { return server_->Store(); }
  // Everything the server has logged so far.
  std::string LogText() const;
  HttpServer::Clock::time_point LastRequestAt() const { return server_->LastRequestAt(); }
  // Submissions and health checks queued for the store's thread now.
  std::size_t StoreWaiting() { return server_->StoreQueue().waiting; }

 private:
  std::FILE* logFile_ = nullptr;
  std::shared_ptr<SubmissionGate> gate_;
  std::unique_ptr<ScoreServer> server_;
  std::thread thread_;
};

struct TestReply {
  int status = 0;  // -1: no reply
  std::string head;
  std::string body;
};

class TestConnection {
 public:
  // Connects to 127.0.0.1:port from the local address `from` (any of
  // 127.0.0.0/8); an unconnected object (Connected() false) on failure.
  TestConnection(int port, const std::string& from = "127.0.0.1");
  ~TestConnection();
  TestConnection(TestConnection&& other) noexcept;
  TestConnection& operator=(TestConnection&& other) noexcept;
  TestConnection(const TestConnection&) = delete;
  TestConnection& operator=(const TestConnection&) = delete;

  bool Connected() const { return fd_ >= 0; }
  bool Send(std::string_view bytes);
  // One whole reply (its Content-Length body included, unless it answers a
  // HEAD) within the time; status -1 when none came.
  TestReply ReadReply(std::chrono::milliseconds within = std::chrono::seconds(10), bool withBody = true);
  // True when the server closes the connection within the time (anything
  // it sends before is dropped).
  bool ClosedWithin(std::chrono::milliseconds within);
  // True when the server ends the connection with a FIN within the time,
  // not with a reset (anything it sends before is dropped).
  bool EndedCleanlyWithin(std::chrono::milliseconds within);

 private:
  enum class Ending { None, Closed, Reset };
  // How the connection ends within the time (anything sent before is
  // dropped).
  Ending EndWithin(std::chrono::milliseconds within);

  int fd_ = -1;
  std::string pending_;
};

// A GET on a new connection that asks the server to close it afterwards.
TestReply Fetch(int port, const std::string& target, const std::string& from = "127.0.0.1",
                const std::string& extraHeaders = "");

// The value of a header in a reply's head; empty when missing.
std::string HeaderOf(const TestReply& reply, const std::string& name);
