// What the HTTP server asks of the service it serves: a reply to each
// request, at once or later through HttpServer::Answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/http_reply.h"
#include "server/http/request_head.h"

// Names a request whose reply comes later. The default names none.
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
  // The name its replies to the request are counted under in the metrics
  // (a string that lives as long as the handler).
  virtual std::string_view RouteOf(const HttpRequest& request) const = 0;
};
