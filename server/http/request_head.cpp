#include "server/http/request_head.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>

#include "server/http/query_string.h"

namespace {

bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar); }

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The line from `from` to its '\n', without the '\n' and a '\r' before it.
std::string_view LineAt(std::string_view text, std::size_t from, std::size_t newline) {
  std::string_view line = text.substr(from, newline - from);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Whether a comma-separated header value holds the token (any case).
bool HasToken(std::string_view list, std::string_view token) {
  while (!list.empty()) {
    const std::size_t comma = std::min(list.find(','), list.size());
    if (Lower(TrimSpace(list.substr(0, comma))) == token) return true;
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
  return false;
}

// Whether each of the eight bytes of a word is CR or LF. XOR with LF
// turns LF into 0 and CR into 7 and anything else into something else: so
// every byte must be 0 or 7, that is no bits above the low three, and those
// three all alike.
bool AllLineEnds(std::uint64_t word) {
  constexpr std::uint64_t Ones = 0x0101010101010101;
  const std::uint64_t folded = word ^ (Ones * '\n');
  const std::uint64_t low = folded & (Ones * 7);
  return folded == low && low == (low & Ones) * 7;
}

// How many CR and LF bytes the text starts with. This runs over every byte
// of a flood of empty lines, so it takes eight at a time while it can.
std::size_t LeadingLineEnds(std::string_view text) {
  std::size_t count = 0;
  for (std::uint64_t word; count + sizeof word <= text.size(); count += sizeof word) {
    std::memcpy(&word, text.data() + count, sizeof word);
    if (!AllLineEnds(word)) break;
  }
  while (count < text.size() && (text[count] == '\r' || text[count] == '\n')) ++count;
  return count;
}

HeadScan Refuse(int status, std::string reason) {
  HeadScan scan;
  scan.state = HeadState::Refused;
  scan.refusal = status;
  scan.reason = std::move(reason);
  return scan;
}

// Fills the request from its request line; a refusal when it is bad.
std::optional<HeadScan> ReadRequestLine(std::string_view line, HttpRequest& request) {
  const std::size_t firstSpace = line.find(' ');
  const std::size_t lastSpace = line.rfind(' ');
  if (firstSpace == std::string_view::npos || firstSpace == lastSpace) return Refuse(400, "malformed request line");
  const std::string_view method = line.substr(0, firstSpace);
  const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  const std::string_view version = line.substr(lastSpace + 1);
  if (!IsToken(method)) return Refuse(400, "malformed method");
  if (target.empty() || target.front() != '/' ||
      std::any_of(target.begin(), target.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 127; }))
    return Refuse(400, "malformed request target");
  if (version == "HTTP/1.1") {
    request.minorVersion = 1;
  } else if (version == "HTTP/1.0") {
    request.minorVersion = 0;
  } else if (version.size() == 8 && version.starts_with("HTTP/") && std::isdigit(static_cast<unsigned char>(version[5])) &&
             version[6] == '.' && std::isdigit(static_cast<unsigned char>(version[7]))) {
    return Refuse(505, "only HTTP/1.0 and HTTP/1.1 are spoken here");
  } else {
    return Refuse(400, "malformed HTTP version");
  }
  request.method = std::string(method);
  std::string_view pathAndQuery = target.substr(0, std::min(target.find('#'), target.size()));
  const std::size_t question = pathAndQuery.find('?');
  if (question != std::string_view::npos) {
    request.rawQuery = std::string(pathAndQuery.substr(question + 1));
    pathAndQuery = pathAndQuery.substr(0, question);
  }
  request.path = PercentDecode(pathAndQuery, false);
  return std::nullopt;
}

// Adds one header line; a refusal when it is bad.
std::optional<HeadScan> ReadHeaderLine(std::string_view line, HttpRequest& request) {
  // A line that continues the previous one (obsolete folding) is refused,
  // as is a name with spaces before its colon.
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return Refuse(400, "malformed header line");
  const std::string_view value = TrimSpace(line.substr(colon + 1));
  if (std::any_of(value.begin(), value.end(), [](char c) { return c == '\0' || c == '\r'; }))
    return Refuse(400, "malformed header value");
  request.headers.emplace_back(Lower(line.substr(0, colon)), std::string(value));
  return std::nullopt;
}

// The service takes no request bodies; announcing one is refused before it
// is read. Content-Length and Transfer-Encoding together could be read two
// ways by a proxy in front, so that is malformed.
std::optional<HeadScan> RefuseBody(const HttpRequest& request) {
  bool lengthSeen = false;
  bool transferEncoding = false;
  std::string length;
  for (const auto& [name, value] : request.headers) {
    if (name == "transfer-encoding") transferEncoding = true;
    if (name != "content-length") continue;
    if (value.empty() || value.size() > 18 || !std::all_of(value.begin(), value.end(), [](char c) {
          return c >= '0' && c <= '9';
        }))
      return Refuse(400, "malformed Content-Length");
    if (lengthSeen && value != length) return Refuse(400, "conflicting Content-Length");
    lengthSeen = true;
    length = value;
  }
  if (transferEncoding && lengthSeen) return Refuse(400, "both Content-Length and Transfer-Encoding");
  if (transferEncoding) return Refuse(413, "requests here carry no body");
  if (lengthSeen && length.find_first_not_of('0') != std::string::npos) return Refuse(413, "requests here carry no body");
  return std::nullopt;
}

// An HTTP/1.1 request names the host it is for exactly once; an HTTP/1.0
// one at most once. Two could be read two ways by a proxy in front.
std::optional<HeadScan> RefuseHost(const HttpRequest& request) {
  const auto hosts = std::count_if(request.headers.begin(), request.headers.end(),
                                   [](const auto& header) { return header.first == "host"; });
  if (hosts > 1) return Refuse(400, "more than one Host header");
  if (hosts == 0 && request.minorVersion >= 1) return Refuse(400, "an HTTP/1.1 request needs a Host header");
  return std::nullopt;
}

}  // namespace

std::string HttpRequest::Header(std::string_view lowerCaseName) const {
  std::string joined;
  for (const auto& [name, value] : headers) {
    if (name != lowerCaseName) continue;
    if (!joined.empty()) joined += ", ";
    joined += value;
  }
  return joined;
}

void RequestHeadReader::Add(std::string_view bytes) {
  if (buffer_.empty()) {
    // Empty lines before a request line are skipped (some clients send one
    // after a request), as they come: counted, not kept.
    const std::size_t empty = LeadingLineEnds(bytes);
    skipped_ += empty;
    bytes.remove_prefix(empty);
  }
  buffer_.append(bytes);
}

void RequestHeadReader::SkipEmptyLines() {
  const std::size_t empty = LeadingLineEnds(buffer_);
  skipped_ += empty;
  buffer_.erase(0, empty);
}

std::size_t RequestHeadReader::Room() const {
  const std::size_t counted = skipped_ + buffer_.size();
  return counted > LargestRequestHead ? 1 : LargestRequestHead - counted + 1;
}

void RequestHeadReader::Clear() {
  std::string().swap(buffer_);
  skipped_ = 0;
  scanned_ = 0;
  requestLineEnd_ = std::string::npos;
}

HeadScan RequestHeadReader::Next() {
  const std::size_t counted = skipped_ + buffer_.size();
  if (requestLineEnd_ == std::string::npos) {
    const std::size_t lineEnd = buffer_.find('\n', scanned_);
    if (lineEnd == std::string::npos) {
      scanned_ = buffer_.size();
      if (buffer_.size() > LongestRequestLine) return Refuse(414, "the request line is too long");
      if (counted > LargestRequestHead) return Refuse(431, "the request head is too large");
      return {};
    }
    if (lineEnd > LongestRequestLine) return Refuse(414, "the request line is too long");
    requestLineEnd_ = lineEnd;
    scanned_ = lineEnd;
  }

  // The head ends at the first empty line after the request line. The
  // search goes on from the last line end that could still start one.
  std::size_t headEnd = std::string::npos;
  std::size_t newline = scanned_;
  while ((newline = buffer_.find('\n', newline)) != std::string::npos) {
    const std::string_view next = std::string_view(buffer_).substr(newline + 1);
    if (next.starts_with("\n")) {
      headEnd = newline + 2;
      break;
    }
    if (next.starts_with("\r\n")) {
      headEnd = newline + 3;
      break;
    }
    if (next.empty() || next == "\r") break;  // look here again when more has come
    ++newline;
  }
  if (headEnd == std::string::npos) {
    scanned_ = newline == std::string::npos ? buffer_.size() : newline;
    if (counted > LargestRequestHead) return Refuse(431, "the request head is too large");
    return {};
  }
  if (skipped_ + headEnd > LargestRequestHead) return Refuse(431, "the request head is too large");
  HeadScan scan = Parse(headEnd);
  if (scan.state != HeadState::Complete) return scan;
  scan.length = skipped_ + headEnd;
  // What follows is the next request: its own empty lines count toward it.
  buffer_.erase(0, headEnd);
  skipped_ = 0;
  scanned_ = 0;
  requestLineEnd_ = std::string::npos;
  SkipEmptyLines();
  // A connection keeps no large buffer between requests.
  if (buffer_.empty() && buffer_.capacity() > LongestRequestLine / 2) std::string().swap(buffer_);
  return scan;
}

HeadScan RequestHeadReader::Parse(std::size_t headEnd) {
  HeadScan scan;
  scan.state = HeadState::Complete;
  HttpRequest& request = scan.request;
  if (auto refused = ReadRequestLine(LineAt(buffer_, 0, requestLineEnd_), request)) return *refused;
  std::size_t lines = 0;
  for (std::size_t from = requestLineEnd_ + 1; from < headEnd;) {
    const std::size_t end = buffer_.find('\n', from);
    const std::string_view line = LineAt(buffer_, from, end);
    from = end + 1;
    if (line.empty()) break;
    if (++lines > MostHeaderLines) return Refuse(431, "too many header lines");
    if (auto refused = ReadHeaderLine(line, request)) return *refused;
  }
  if (auto refused = RefuseBody(request)) return *refused;
  if (auto refused = RefuseHost(request)) return *refused;
  const std::string connection = request.Header("connection");
  request.keepAlive = request.minorVersion >= 1 ? !HasToken(connection, "close") : HasToken(connection, "keep-alive");
  return scan;
}
