// The score client's handling of a reply: the input is everything a score
// server sends back (status line, headers, body), served on 127.0.0.1 to
// the kit's HTTP fetch, whose text the client then reads for its "yes".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "game/scores/score_requests.h"
#include "platform/kit.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Answers every connection with the reply of the moment, then closes it, so
// the client never waits for more.
class ReplyServer {
 public:
  ReplyServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Require(listener_ >= 0, "a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Require(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "a port on 127.0.0.1");
    Require(listen(listener_, 8) == 0, "listening");
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) +
           "/highscores/rotarix/ishighscore.php?gamename=taeasy&submtdscore=415";
    std::thread([this] { Serve(); }).detach();
  }

  const std::string& Url() const { return url_; }

  void SetReply(const std::uint8_t* data, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    reply_.assign(reinterpret_cast<const char*>(data), size);
  }

 private:
  void Serve() {
    for (;;) {
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      std::string reply;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        reply = reply_;
      }
      send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
      shutdown(connection, SHUT_WR);
      // Wait for the client to close, so no reset cuts the reply short.
      while (recv(connection, buffer, sizeof buffer, 0) > 0) {
      }
      close(connection);
    }
  }

  int listener_ = -1;
  std::string url_;
  std::mutex mutex_;
  std::string reply_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made once and kept for the life of the process, like its thread.
  static ReplyServer& server = *new ReplyServer;
  server.SetReply(data, size);
  KWeb web;
  const char* body = web.Fetch(server.Url().c_str(), true);
  const bool yes = ScoreClient::ReplySaysYes(body);
  Require(!body || std::strlen(body) <= 64 * 1024, "a reply is cut at 64 KiB");
  Require(yes == (body && std::strstr(body, "yes") != nullptr), "the result qualifies exactly when the text says yes");
  return 0;
}
