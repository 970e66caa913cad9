// HTTP requests against small servers on this computer: answers (whatever
// the status), refusals, silence, oversized replies and the proxy choice.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/kit.h"

namespace {

// A one-connection-at-a-time server on 127.0.0.1 that answers each request
// with the reply it was given, or with nothing at all.
class LocalServer {
 public:
  enum class Behaviour { Answer, Silent };

  LocalServer(Behaviour behaviour, std::string reply) : behaviour_(behaviour), reply_(std::move(reply)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 4);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~LocalServer() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int RequestsSeen() const { return requests_; }

 private:
  void Serve() {
    while (!stopping_) {
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      ++requests_;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      if (behaviour_ == Behaviour::Answer) {
        send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      } else {
        // Hold the connection open without a word until the client gives up.
        while (recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
      }
      close(connection);
    }
  }

  Behaviour behaviour_;
  std::string reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

std::string HttpReply(const char* status, const std::string& body) {
  return std::string("HTTP/1.1 ") + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// A port on this computer where nothing listens.
int ClosedPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

class WebFetch : public testing::Test {
 protected:
  void SetUp() override {
    // Requests here never go through a proxy of the machine running the tests.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY"})
      unsetenv(name);
  }
};

TEST_F(WebFetch, ReturnsTheBodyWhateverTheStatus) {
  struct Case {
    const char* status;
    std::string body;
  };
  const Case cases[] = {{"200 OK", "1 42 Ann"}, {"404 Not Found", "<html>missing</html>"}, {"200 OK", ""},
                        {"500 Internal Server Error", "oops"}};
  for (const Case& c : cases) {
    LocalServer server(LocalServer::Behaviour::Answer, HttpReply(c.status, c.body));
    KWeb web;
    const char* body = web.Fetch(server.Url("/highscores/rotarix/?a=1").c_str(), false);
    ASSERT_NE(body, nullptr) << c.status;
    EXPECT_EQ(std::string(body), c.body) << c.status;
  }
}

TEST_F(WebFetch, GivesNullWhenRefused) {
  KWeb web;
  const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  EXPECT_EQ(web.Fetch(url.c_str(), false), nullptr);
  EXPECT_EQ(web.Fetch("not a url at all", false), nullptr);
  // Other protocols are not fetched.
  EXPECT_EQ(web.Fetch("file:///etc/hostname", false), nullptr);
}

TEST_F(WebFetch, GivesNullWhenTheServerNeverAnswers) {
  LocalServer server(LocalServer::Behaviour::Silent, "");
  KWeb web;
  EXPECT_EQ(web.Fetch(server.Url("/").c_str(), false), nullptr);
  EXPECT_EQ(server.RequestsSeen(), 1);
}

// Run in a child process of its own: the request to end lasts for the rest
// of the process.
TEST_F(WebFetch, AProgramAskedToEndGivesUpItsRequestAndMakesNoOther) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        KitStartUp();
        LocalServer server(LocalServer::Behaviour::Silent, "");
        std::thread system([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          kill(getpid(), SIGTERM);
        });
        const auto started = std::chrono::steady_clock::now();
        KWeb web;
        const char* reply = web.Fetch(server.Url("/").c_str(), false);
        const auto waited = std::chrono::steady_clock::now() - started;
        system.join();
        // Without the request to end, the silent server holds it ten seconds.
        if (reply || waited > std::chrono::seconds(5)) std::_Exit(1);
        if (web.Fetch(server.Url("/again").c_str(), false)) std::_Exit(2);
        if (server.RequestsSeen() != 1) std::_Exit(3);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(WebFetch, CutsAnOversizedReply) {
  std::string body;
  for (int i = 0; body.size() < 100 * 1024; ++i) body += std::to_string(i) + ",";
  LocalServer server(LocalServer::Behaviour::Answer, HttpReply("200 OK", body));
  KWeb web;
  const char* reply = web.Fetch(server.Url("/").c_str(), false);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(std::string(reply), body.substr(0, 64 * 1024));
}

TEST_F(WebFetch, DirectRequestsSkipTheProxy) {
  LocalServer server(LocalServer::Behaviour::Answer, HttpReply("200 OK", "direct"));
  // A proxy setting that leads nowhere: only a request that ignores it works.
  const std::string deadProxy = "http://127.0.0.1:" + std::to_string(ClosedPort());
  setenv("http_proxy", deadProxy.c_str(), 1);
  KWeb web;
  EXPECT_EQ(web.Fetch(server.Url("/").c_str(), false), nullptr);
  const char* direct = web.Fetch(server.Url("/").c_str(), true);
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(std::string(direct), "direct");
  unsetenv("http_proxy");
}

bool LibcurlLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libcurl") != std::string::npos) return true;
  return false;
}

// libcurl and the libraries it needs are not loaded when a program starts,
// only when it makes its first request.
TEST_F(WebFetch, LoadsLibcurlOnlyForTheFirstRequest) {
  if (LibcurlLoaded()) GTEST_SKIP() << "an earlier test of this process made a request (run it alone)";
  KitStartUp();
  EXPECT_FALSE(LibcurlLoaded()) << "loaded by the kit's start-up";
  LocalServer server(LocalServer::Behaviour::Answer, HttpReply("200 OK", "loaded"));
  KWeb web;
  const char* body = web.Fetch(server.Url("/").c_str(), false);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(std::string(body), "loaded");
  EXPECT_TRUE(LibcurlLoaded());
  KitShutDown();
  // A request after a new start-up starts libcurl again.
  KitStartUp();
  EXPECT_NE(web.Fetch(server.Url("/").c_str(), false), nullptr);
  KitShutDown();
}

TEST_F(WebFetch, FollowsNoRedirect) {
  // The reply of the address asked for is the answer, whether the redirect
  // leads to another server or back to the same one: the player's name and
  // result never travel on.
  LocalServer elsewhere(LocalServer::Behaviour::Answer, HttpReply("200 OK", "yes"));
  for (const bool sameServer : {false, true}) {
    const std::string target = sameServer ? "/highscores/rotarix/moved.php" : elsewhere.Url("/steal?name=ANN");
    LocalServer server(LocalServer::Behaviour::Answer,
                       "HTTP/1.1 302 Found\r\nLocation: " + target +
                           "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved");
    KWeb web;
    const char* reply =
        web.Fetch(server.Url("/highscores/rotarix/scoresubmitter.php?name=ANN&score=1").c_str(), false);
    ASSERT_NE(reply, nullptr) << target;
    EXPECT_EQ(std::string(reply), "moved") << target;
    EXPECT_EQ(server.RequestsSeen(), 1) << target;
  }
  EXPECT_EQ(elsewhere.RequestsSeen(), 0);
}

}  // namespace
