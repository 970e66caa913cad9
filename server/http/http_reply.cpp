/*
 * Builds replies and the text of their status line and headers. The body is sent separately and is
 * read through Body(), so a shared cached body is handled the same way as an owned one.
 */
#include "server/http/http_reply.h"

HttpReply TextReply(int status, std::string body) {
  HttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

std::string_view ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 301: return "Moved Permanently";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    // Any status not listed still gets a well-formed status line.
    default: return "Unknown";
  }
}

std::string FormatReplyHead(const HttpReply& reply, bool keepAlive) {
  std::string head;
  // This reserves room for the fixed header text plus the extra lines, so the appends below rarely
  // need to reallocate.
  head.reserve(160 + reply.extraHeaders.size());
  head += "HTTP/1.1 ";
  head += std::to_string(reply.status);
  head += ' ';
  head += ReasonPhrase(reply.status);
  head += "\r\nContent-Type: ";
  head += reply.contentType;
  head += "\r\nContent-Length: ";
  // The length comes from Body(), so a sharedBody is measured rather than the empty body string.
  head += std::to_string(reply.Body().size());
  head += "\r\nCache-Control: ";
  head += reply.cacheControl;
  head += "\r\nConnection: ";
  head += keepAlive ? "keep-alive\r\n" : "close\r\n";
  // Each line of extraHeaders must already end in CRLF. The single CRLF below then closes the
  // head.
  head += reply.extraHeaders;
  head += "\r\n";
  return head;
}
