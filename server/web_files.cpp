/*
 * Loads a folder of web files into memory once and answers requests from that copy. Load walks the
 * folder, skipping dot-names and anything whose real location lies outside it, and caps the total
 * size. It keys each file's bytes and content type by its slash-separated relative path. Answer
 * maps a request path under the prefix to such a key. Reply builds the reply from that entry,
 * picks the cache policy from the file's name, and switches to a stored ".gz" twin when
 * Accept-Encoding allows gzip.
 */
#include "server/web_files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view GzipSuffix = ".gz";
constexpr std::string_view IndexFile = "index.html";
// The folder's path without its final slash, which leads to the folder.
constexpr std::string_view WebFilesFolder = WebFilesPath.substr(0, WebFilesPath.size() - 1);
constexpr std::size_t DigestLength = 16;

struct FileType {
  std::string_view extension;
  std::string_view contentType;
};

constexpr FileType FileTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".json", "application/json"},
    {".txt", "text/plain; charset=utf-8"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".gz", "application/gzip"},
};
constexpr std::string_view AnyBytes = "application/octet-stream";

constexpr std::string_view KeepForAYear = "public, max-age=31536000, immutable";
constexpr std::string_view AskAgain = "no-cache";

bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

std::string_view ContentTypeOf(std::string_view name) {
  // The first extension in the table that matches wins; a name with no listed extension is sent as
  // raw bytes.
  for (const FileType& type : FileTypes)
    if (EndsWith(name, type.extension)) return type.contentType;
  return AnyBytes;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The weight of "q=..." among a coding's parameters; 1 without one.
double Weight(std::string_view parameters) {
  while (!parameters.empty()) {
    const std::size_t end = parameters.find(';');
    const std::string_view parameter = Trimmed(parameters.substr(0, end));
    if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
      double weight = 0;
      const std::string_view number = parameter.substr(2);
      const auto [end, problem] = std::from_chars(number.data(), number.data() + number.size(), weight);
      // A weight that is not a complete number, such as "q=0.5x" or "q=", counts as 0, as does
      // "q=0"; only the first q parameter is read.
      return problem == std::errc{} && end == number.data() + number.size() ? weight : 0;
    }
    if (end == std::string_view::npos) break;
    parameters.remove_prefix(end + 1);
  }
  return 1;
}

bool HiddenName(const fs::path& relative) {
  for (const fs::path& part : relative)
    if (!part.empty() && part.native().front() == '.') return true;
  return false;
}

bool Inside(const fs::path& path, const fs::path& folder) {
  // Compares whole path components, so ".../web" does not contain ".../website/x"; both paths
  // reach here in canonical form.
  const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end();
}

bool ReadWhole(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

// A coding named later overrides one named earlier. Once gzip or x-gzip is named, it decides:
// "gzip;q=0, *" refuses. Otherwise "*" with a positive weight accepts, and an empty header
// refuses.
bool AcceptsGzip(std::string_view acceptEncoding) {
  bool gzip = false;
  bool anyOther = false;
  bool gzipNamed = false;
  while (!acceptEncoding.empty()) {
    const std::size_t end = acceptEncoding.find(',');
    const std::string_view item = acceptEncoding.substr(0, end);
    const std::size_t semicolon = item.find(';');
    const std::string_view coding = Trimmed(item.substr(0, semicolon));
    const double weight = semicolon == std::string_view::npos ? 1 : Weight(item.substr(semicolon + 1));
    if (SameLetters(coding, "gzip") || SameLetters(coding, "x-gzip")) {
      gzipNamed = true;
      gzip = weight > 0;
    } else if (coding == "*") {
      anyOther = weight > 0;
    }
    if (end == std::string_view::npos) break;
    acceptEncoding.remove_prefix(end + 1);
  }
  return gzipNamed ? gzip : anyOther;
}

bool IsContentNamed(std::string_view fileName) {
  const std::size_t slash = fileName.rfind('/');
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  if (EndsWith(fileName, GzipSuffix)) fileName.remove_suffix(GzipSuffix.size());
  // stem.DIGEST.ext: the digest is the part before the last dot.
  const std::size_t lastDot = fileName.rfind('.');
  // The name needs a dot and 16 characters before its last dot. For "game.0123456789abcdef.wasm"
  // the last dot is at 21, the digest spans 5 to 20, and the dot at 4 comes before it.
  if (lastDot == std::string_view::npos || lastDot < DigestLength + 1) return false;
  const std::string_view digest = fileName.substr(lastDot - DigestLength, DigestLength);
  return fileName[lastDot - DigestLength - 1] == '.' &&
         std::all_of(digest.begin(), digest.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::optional<WebFiles> WebFiles::Load(const std::string& folder, std::string& error) {
  std::error_code problem;
  const fs::path root = fs::canonical(folder, problem);
  if (problem || !fs::is_directory(root, problem)) {
    error = "no web folder " + folder;
    return std::nullopt;
  }
  WebFiles web;
  std::size_t total = 0;
  // Links to folders are not followed, so every folder walked is inside.
  fs::recursive_directory_iterator walk(root, fs::directory_options::none, problem);
  for (const fs::recursive_directory_iterator end; !problem && walk != end; walk.increment(problem)) {
    const fs::path relative = walk->path().lexically_relative(root);
    if (HiddenName(relative)) {
      // A hidden folder's contents are skipped along with it, not only the folder entry itself.
      if (walk->is_directory(problem)) walk.disable_recursion_pending();
      continue;
    }
    // The check follows links, so a link to a regular file gets past here and is then judged by
    // its target below.
    if (!walk->is_regular_file(problem)) continue;
    // A link is served only when what it leads to is inside the folder.
    const fs::path target = fs::canonical(walk->path(), problem);
    // A link whose target cannot be resolved, or lies outside the root, is dropped without failing
    // the load.
    if (problem || !Inside(target, root)) {
      problem.clear();
      continue;
    }
    // Counted before anything is read, so a wrong folder costs no memory.
    total += fs::file_size(target, problem);
    if (total > LargestTotal) {
      error = "the web folder " + folder + " holds more than " + std::to_string(LargestTotal >> 20) + " MiB";
      return std::nullopt;
    }
    auto bytes = std::make_shared<std::string>();
    if (problem || !ReadWhole(target, *bytes)) {
      error = "cannot read " + walk->path().string();
      return std::nullopt;
    }
    // generic_string separates with '/', the same form that request paths use.
    const std::string name = relative.generic_string();
    // The content type is a view into the constant FileTypes table or AnyBytes, so it stays valid
    // as long as the program runs.
    web.files_.emplace(name, File{std::move(bytes), ContentTypeOf(name)});
  }
  // An error from the walk itself, or from a check that set problem, ends the loop and fails the
  // whole load.
  if (problem) {
    error = "cannot read the web folder " + folder + ": " + problem.message();
    return std::nullopt;
  }
  return web;
}

bool IsWebFilesPath(std::string_view path) {
  return path.starts_with(WebFilesPath) || path == WebFilesFolder;
}

std::optional<HttpReply> WebFiles::Answer(const HttpRequest& request) const {
  const std::string_view path = request.path;
  // The prefix without its slash is redirected to the prefix with it, whose index.html is then
  // served.
  if (path == WebFilesFolder) {
    HttpReply reply = TextReply(301, "");
    reply.extraHeaders = "Location: " + std::string(WebFilesPath) + "\r\n";
    return reply;
  }
  if (!IsWebFilesPath(path)) return std::nullopt;
  std::string name(path.substr(WebFilesPath.size()));
  // "/play/" gives "index.html" and "/play/a/" gives "a/index.html".
  if (name.empty() || name.back() == '/') name += IndexFile;
  if (std::optional<HttpReply> reply = Reply(name, request)) return reply;
  // Any name not loaded, including hidden files and files outside the folder, gets a 404.
  return TextReply(404, "error 404\n");
}

std::optional<HttpReply> WebFiles::Reply(const std::string& name, const HttpRequest& request) const {
  const auto file = files_.find(name);
  if (file == files_.end()) return std::nullopt;
  HttpReply reply;
  reply.contentType = file->second.contentType;
  reply.sharedBody = file->second.bytes;
  // Only names carrying a hex digest are cached for a year; every other file, such as index.html,
  // must be checked again.
  reply.cacheControl = IsContentNamed(name) ? KeepForAYear : AskAgain;
  reply.extraHeaders = "X-Content-Type-Options: nosniff\r\n";
  const auto compressed = files_.find(name + std::string(GzipSuffix));
  // The Vary header is sent whenever a gzip twin exists, even when this client gets the plain
  // bytes.
  if (compressed != files_.end()) {
    // Caches keep the two forms apart.
    reply.extraHeaders += "Vary: Accept-Encoding\r\n";
    if (AcceptsGzip(request.Header("accept-encoding"))) {
      reply.sharedBody = compressed->second.bytes;
      reply.extraHeaders += "Content-Encoding: gzip\r\n";
    }
  }
  return reply;
}
