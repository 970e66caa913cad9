// The head of an HTTP/1.x request (request line and header lines), read
// from the bytes a connection receives. The service's requests are GETs
// without a body: a request that announces one is refused before any of it
// is read. An HTTP/1.1 request names its Host exactly once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HttpRequest {
  std::string method;
  std::string path;      // percent-decoded, without the query
  std::string rawQuery;  // after '?', exactly as sent
  int minorVersion = 1;  // HTTP/1.x
  bool keepAlive = true;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case

  // Every value of the header joined with ", "; empty when it is missing.
  std::string Header(std::string_view lowerCaseName) const;
};

inline constexpr std::size_t LongestRequestLine = 8192;
inline constexpr std::size_t LargestRequestHead = 16384;
inline constexpr std::size_t MostHeaderLines = 100;

enum class HeadState { Incomplete, Complete, Refused };

struct HeadScan {
  HeadState state = HeadState::Incomplete;
  // Complete: the bytes of the head, the empty lines before its request
  // line and the empty line that ends it included.
  std::size_t length = 0;
  int refusal = 0;  // Refused: the status to answer (the connection then closes)
  std::string reason;
  HttpRequest request;
};

// Reads the request heads that come on one connection, one after another,
// from the bytes as they arrive in pieces of any size. Every byte counts
// toward a head's limits, the empty lines a client may send before its
// request line included (those are counted, never kept), and each byte is
// looked at a bounded number of times, so a client that sends a head slowly
// or floods empty lines costs time and memory in proportion to what it sent,
// never more.
class RequestHeadReader {
 public:
  // Takes the bytes that came.
  void Add(std::string_view bytes);
  // The next head: Complete, after which the reader holds what came after
  // it (the start of a further request); Incomplete until more has come; or
  // Refused (too large, malformed, or with a body), after which the
  // connection is to close.
  HeadScan Next();

  // How many more bytes the current head may still take before it is
  // refused as too large, plus one, so that reading that many at most shows
  // a head that is too large as soon as it is.
  std::size_t Room() const;
  // Whether any byte of a request (an empty line before one included) has
  // come since the last whole head.
  bool Started() const { return skipped_ > 0 || !buffer_.empty(); }
  // The bytes kept now.
  std::size_t Buffered() const { return buffer_.size(); }
  void Clear();

 private:
  void SkipEmptyLines();
  HeadScan Parse(std::size_t headEnd);

  std::string buffer_;       // from the request line on
  std::size_t skipped_ = 0;  // bytes of empty lines before the request line
  std::size_t scanned_ = 0;  // bytes of buffer_ searched for line ends
  std::size_t requestLineEnd_ = std::string::npos;
};
