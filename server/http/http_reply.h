// A reply and the bytes of its head.
#pragma once

#include <memory>
#include <string>
#include <string_view>

inline constexpr std::string_view PlainText = "text/plain; charset=utf-8";
inline constexpr std::string_view HtmlText = "text/html; charset=utf-8";

struct HttpReply {
  int status = 200;
  std::string_view contentType = PlainText;  // one of the constants above, or another of static storage
  // Tables change with every submission: by default no copy may be kept
  // anywhere. (Static storage too.)
  std::string_view cacheControl = "no-store";
  std::string body;
  // A body shared with a cache (the scores page): sent instead of `body`
  // without being copied.
  std::shared_ptr<const std::string> sharedBody;
  std::string extraHeaders;  // whole lines, each ending in "\r\n"
  // What the log line says about the request beyond its status (never a
  // player's name).
  std::string logNote;

  std::string_view Body() const { return sharedBody ? std::string_view(*sharedBody) : std::string_view(body); }
};

// A short text reply.
HttpReply TextReply(int status, std::string body);

// The reason phrase of a status ("Not Found").
std::string_view ReasonPhrase(int status);

// The status line and headers, with the empty line that ends them.
std::string FormatReplyHead(const HttpReply& reply, bool keepAlive);
