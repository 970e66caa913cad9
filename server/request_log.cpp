/*
 * Writes at most one line per request: successful requests without a note are skipped unless every
 * request is logged. Client, method and path are escaped and shortened, and each line is written
 * whole under a mutex and flushed.
 */
#include "server/request_log.h"

#include <algorithm>
#include <string>

namespace {

// Request paths come from the client: anything but printable ASCII is
// shown escaped, so a path cannot forge or break a line of the log.
constexpr std::size_t LongestShownPath = 200;

void AppendSafe(std::string& line, std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  const std::size_t shown = std::min(text.size(), LongestShownPath);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Space and % are escaped as well, so every % in a line starts an escape: a space becomes %20,
    // a newline %0A.
    if (c > ' ' && c < 127 && c != '%') {
      line += static_cast<char>(c);
    } else {
      line += '%';
      line += Hex[c >> 4];
      line += Hex[c & 15];
    }
  }
  // Over 200 bytes, only the first 200 are shown, followed by "...".
  if (shown < text.size()) line += "...";
}

}  // namespace

void RequestLog::Request(const RequestRecord& record) {
  if (!everyRequest_ && record.status < 400 && record.note.empty()) return;
  std::string line;
  line.reserve(128);
  AppendSafe(line, record.client);
  line += ' ';
  AppendSafe(line, record.method.empty() ? "-" : record.method);
  line += ' ';
  AppendSafe(line, record.path.empty() ? "-" : record.path);
  line += ' ' + std::to_string(record.status) + ' ' + std::to_string(record.bytes) + ' ' +
          std::to_string(record.elapsed.count() / 1000) + "ms";
  if (!record.note.empty()) {
    line += ' ';
    line += record.note;
  }
  WriteLine(line);
}

void RequestLog::Note(std::string_view text) { WriteLine(text); }

void RequestLog::WriteLine(std::string_view line) {
  std::lock_guard lock(mutex_);
  // Line and newline go out in one fwrite, so lines from different threads do not mix.
  std::string whole(line);
  whole += '\n';
  std::fwrite(whole.data(), 1, whole.size(), out_);
  std::fflush(out_);
}
