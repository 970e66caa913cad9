// The server's log on standard error (the journal collects it under
// systemd): at most one line per request, and a few lines about the server
// itself. Only submissions and requests that were refused or failed are
// written, unless every request is asked for. No line holds a player's
// name: submissions are logged by table, result and outcome.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string_view>

struct RequestRecord {
  std::string_view client;  // the address the limits count
  std::string_view method;
  std::string_view path;    // never the query, which holds the name
  int status = 0;
  std::size_t bytes = 0;    // of the body
  std::chrono::microseconds elapsed{0};
  std::string_view note;    // set for submissions: a line is always written
};

class RequestLog {
 public:
  RequestLog(std::FILE* out, bool everyRequest) : out_(out), everyRequest_(everyRequest) {}

  void Request(const RequestRecord& record);
  // A line about the server itself (start-up, refusals, storage trouble).
  void Note(std::string_view text);

 private:
  void WriteLine(std::string_view line);

  std::FILE* out_;
  bool everyRequest_;
  std::mutex mutex_;
};
