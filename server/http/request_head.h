// The head of an HTTP/1.x request (request line and header lines), read
// from the bytes a connection has received so far. The service's requests
// are GETs without a body: a request that announces one is refused before
// any of it is read.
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
  std::size_t length = 0;  // Complete: the bytes of the head, its empty line included
  int refusal = 0;         // Refused: the status to answer (the connection then closes)
  std::string reason;
  HttpRequest request;
};

// Looks for a whole head at the start of received. The caller keeps
// `scanned` between calls (0 for a new request) so the bytes of a head that
// arrives in pieces are not searched again and again.
HeadScan ScanRequestHead(std::string_view received, std::size_t& scanned);
