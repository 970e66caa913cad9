// The browser edition's files (the build's play/ folder), served under
// /play/ beside the scores so that the page talks to its own origin.
//
// The folder is read whole when the server starts, and only what was found
// then is ever served: its regular files and those of its subfolders, but no
// file or folder whose name starts with a dot, nothing a link leads to
// outside the folder, and no folder reached through a link. A request path
// is looked up among those names, never joined onto the folder, so no path
// can lead anywhere else.
//
// Replies: the file's type (application/wasm for WebAssembly); the
// precompressed copy "NAME.gz" instead, when there is one and the client
// accepts gzip; browsers may keep a file named by its contents
// ("name.<16 hex digits>.ext", as the build names them) for a year, and must
// ask again for any other (the page itself).
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/http_reply.h"
#include "server/http/request_head.h"

inline constexpr std::string_view WebFilesPath = "/play/";

class WebFiles {
 public:
  // A folder larger than this is refused: the files are held in memory.
  static constexpr std::size_t LargestTotal = 256u << 20;

  // Reads the folder; nothing, with the reason in error, when it is no
  // readable folder or holds more than LargestTotal bytes.
  static std::optional<WebFiles> Load(const std::string& folder, std::string& error);

  // The reply to a request for a path under /play (the folder's index.html
  // for /play/ itself); nothing for a path outside it.
  std::optional<HttpReply> Answer(const HttpRequest& request) const;

  std::size_t FileCount() const { return files_.size(); }

 private:
  struct File {
    std::shared_ptr<const std::string> bytes;
    std::string_view contentType;
  };
  std::optional<HttpReply> Reply(const std::string& name, const HttpRequest& request) const;

  std::map<std::string, File, std::less<>> files_;  // by path inside the folder ("a/b.js")
};

// Whether a path is the browser edition's: /play, or under /play/.
bool IsWebFilesPath(std::string_view path);
// Whether an Accept-Encoding header accepts gzip.
bool AcceptsGzip(std::string_view acceptEncoding);
// Whether a file name carries its contents' digest ("game.0123456789abcdef.wasm").
bool IsContentNamed(std::string_view fileName);
