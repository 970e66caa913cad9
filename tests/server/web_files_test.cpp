/*
 * Tests WebFiles against a temporary folder: which paths under /play/ it answers and with what
 * status, type and caching headers, and which paths inside it get 404 (dot files, links leaving
 * the folder, paths climbing out). It also covers when a gzip copy is served and when loading
 * fails. The fixture rebuilds the folder for each test, and the last test checks AcceptsGzip and
 * IsContentNamed directly.
 */
#include "server/web_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Sixteen hex digits, the form IsContentNamed accepts, so the wasm named with it gets the
// long-lived cache header.
constexpr const char* Digest = "0123456789abcdef";

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A web folder beside a folder outside it, with what must never be served
// among what must.
class WebFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once apart; remove_all clears anything left
    // by an earlier run.
    base_ = fs::temp_directory_path() / ("rotarix-web-files-" + std::to_string(getpid()));
    fs::remove_all(base_);
    root_ = base_ / "play";
    Write(root_ / "index.html", "<p>page</p>");
    Write(root_ / ("game." + std::string(Digest) + ".wasm"), "wasm bytes");
    Write(root_ / ("game." + std::string(Digest) + ".wasm.gz"), "packed wasm");
    Write(root_ / "sub" / "style.css", "p {}");
    Write(root_ / "sub" / "index.html", "<p>sub</p>");
    Write(root_ / ".secret", "secret");
    Write(root_ / ".hidden" / "file.txt", "secret");
    Write(base_ / "outside" / "file.txt", "outside");
    // Three links: out.txt points outside the folder, in.css stays inside, and linked is a folder
    // link leading outside.
    fs::create_symlink(base_ / "outside" / "file.txt", root_ / "out.txt");
    fs::create_symlink(root_ / "sub" / "style.css", root_ / "in.css");
    fs::create_directory_symlink(base_ / "outside", root_ / "linked");
  }
  void TearDown() override { fs::remove_all(base_); }

  WebFiles Load() {
    std::string error;
    std::optional<WebFiles> files = WebFiles::Load(root_.string(), error);
    EXPECT_TRUE(files) << error;
    // On failure EXPECT_TRUE records it and a fallback object is returned, so the test goes on and
    // reports its own failures too.
    return files ? std::move(*files) : WebFiles::Load("/nonexistent", error).value_or(WebFiles());
  }

  fs::path base_;
  fs::path root_;
};

HttpRequest Get(const std::string& path, const std::string& acceptEncoding = "") {
  HttpRequest request;
  request.method = "GET";
  request.path = path;
  // No header is added for an empty value, so Get(path) sends no Accept-Encoding.
  if (!acceptEncoding.empty()) request.headers.emplace_back("accept-encoding", acceptEncoding);
  return request;
}

std::string HeadOf(const HttpReply& reply) { return FormatReplyHead(reply, true); }

TEST_F(WebFilesTest, ServesTheFolderUnderPlayWithItsTypesAndIndexPages) {
  const WebFiles files = Load();
  struct Case {
    std::string path;
    int status;
    std::string body;
    std::string type;
  };
  const Case cases[] = {
      {"/play/", 200, "<p>page</p>", "text/html; charset=utf-8"},
      {"/play/index.html", 200, "<p>page</p>", "text/html; charset=utf-8"},
      {"/play/sub/", 200, "<p>sub</p>", "text/html; charset=utf-8"},
      {"/play/sub/style.css", 200, "p {}", "text/css; charset=utf-8"},
      {"/play/game.0123456789abcdef.wasm", 200, "wasm bytes", "application/wasm"},
      // A link whose file is inside the folder.
      {"/play/in.css", 200, "p {}", "text/css; charset=utf-8"},
      {"/play/missing.js", 404, "error 404\n", "text/plain; charset=utf-8"},
  };
  for (const Case& c : cases) {
    const std::optional<HttpReply> reply = files.Answer(Get(c.path));
    ASSERT_TRUE(reply) << c.path;
    EXPECT_EQ(reply->status, c.status) << c.path;
    EXPECT_EQ(reply->Body(), c.body) << c.path;
    EXPECT_EQ(reply->contentType, c.type) << c.path;
  }
  // /play without the slash is redirected, while paths that only share the prefix, like
  // /playground, get no reply (nullopt) from WebFiles.
  const std::optional<HttpReply> bare = files.Answer(Get("/play"));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->status, 301);
  EXPECT_EQ(bare->extraHeaders, "Location: /play/\r\n");
  EXPECT_FALSE(files.Answer(Get("/highscores/rotarix/")));
  EXPECT_FALSE(files.Answer(Get("/playground")));
}

TEST_F(WebFilesTest, NothingOutsideTheFolderNoDotFilesNoLinksOut) {
  const WebFiles files = Load();
  for (const std::string path : {"/play/.secret", "/play/.hidden/file.txt", "/play/out.txt", "/play/linked/file.txt",
                                 "/play/../outside/file.txt", "/play/sub/../.secret", "/play//etc/passwd",
                                 "/play/sub/../../outside/file.txt"}) {
    // Each lies under /play/, so WebFiles answers it, and the answer must be 404 rather than the
    // file.
    const std::optional<HttpReply> reply = files.Answer(Get(path));
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
  }
  // index.html twice, the wasm and its packed copy, the style sheet and the link to it.
  EXPECT_EQ(files.FileCount(), 6u);
}

TEST_F(WebFilesTest, PackedCopyForClientsThatAcceptGzipAndCachingByName) {
  const WebFiles files = Load();
  const std::string wasm = "/play/game." + std::string(Digest) + ".wasm";
  const HttpReply packed = *files.Answer(Get(wasm, "gzip, deflate, br"));
  EXPECT_EQ(packed.Body(), "packed wasm");
  EXPECT_EQ(packed.contentType, "application/wasm");
  EXPECT_NE(HeadOf(packed).find("\r\nContent-Encoding: gzip\r\n"), std::string::npos);
  EXPECT_NE(HeadOf(packed).find("\r\nVary: Accept-Encoding\r\n"), std::string::npos);
  EXPECT_NE(HeadOf(packed).find("\r\nCache-Control: public, max-age=31536000, immutable\r\n"), std::string::npos);

  // q=0 refuses gzip, so the plain file is sent, still with Vary because the choice depended on
  // Accept-Encoding.
  const HttpReply plain = *files.Answer(Get(wasm, "gzip;q=0"));
  EXPECT_EQ(plain.Body(), "wasm bytes");
  EXPECT_EQ(HeadOf(plain).find("Content-Encoding"), std::string::npos);
  EXPECT_NE(HeadOf(plain).find("\r\nVary: Accept-Encoding\r\n"), std::string::npos);

  // index.html has no packed copy and no digest in its name, so it gets no-cache and no Vary even
  // when gzip is accepted.
  const HttpReply page = *files.Answer(Get("/play/", "gzip"));
  EXPECT_EQ(page.Body(), "<p>page</p>");
  EXPECT_NE(HeadOf(page).find("\r\nCache-Control: no-cache\r\n"), std::string::npos);
  EXPECT_NE(HeadOf(page).find("\r\nX-Content-Type-Options: nosniff\r\n"), std::string::npos);
  EXPECT_EQ(HeadOf(page).find("Vary"), std::string::npos);
}

TEST_F(WebFilesTest, RefusesAFolderThatIsMissingOrTooLarge) {
  std::string error;
  EXPECT_FALSE(WebFiles::Load((base_ / "nothing").string(), error));
  EXPECT_NE(error.find("no web folder"), std::string::npos);
  error.clear();
  // A path naming a file instead of a folder is refused too.
  EXPECT_FALSE(WebFiles::Load((root_ / "index.html").string(), error));
  EXPECT_FALSE(error.empty());
  // A sparse file: too large is told from its size, before it is read.
  fs::resize_file(root_ / "sub" / "style.css", WebFiles::LargestTotal);
  error.clear();
  EXPECT_FALSE(WebFiles::Load(root_.string(), error));
  EXPECT_NE(error.find("holds more than 256 MiB"), std::string::npos);
}

TEST(WebFilesNames, AcceptEncodingAndContentNames) {
  // An explicit gzip;q=0 wins over a wildcard ("gzip;q=0, *" is false), a bad q value refuses, and
  // "gzipper" shows the token must match whole.
  const std::pair<const char*, bool> encodings[] = {
      {"gzip", true},           {"GZip", true},        {"x-gzip", true},           {"deflate, gzip;q=0.5", true},
      {"gzip;q=0", false},      {"gzip; q=0.0", false}, {"*", true},               {"*;q=0", false},
      {"gzip;q=0, *", false},   {"br, *;q=0.1", true}, {"br", false},              {"", false},
      {"gzipper", false},       {"gzip;q=bad", false},
  };
  for (const auto& [header, accepted] : encodings) EXPECT_EQ(AcceptsGzip(header), accepted) << header;

  // A content name needs a dot, exactly sixteen hex digits of either case, then a dot and an
  // extension; more extensions may follow and folders may precede.
  const std::pair<const char*, bool> names[] = {
      {"game.0123456789abcdef.wasm", true},  {"game.0123456789ABCDEF.js", true},
      {"a/b/page.0123456789abcdef.css", true}, {"game.0123456789abcdef.data.gz", true},
      {"index.html", false},                 {"game.0123456789abcde.wasm", false},
      {"game.0123456789abcdeg.wasm", false}, {"0123456789abcdef.wasm", false},
      {"game-0123456789abcdef.wasm", false}, {"game.wasm", false},
  };
  for (const auto& [name, contentNamed] : names) EXPECT_EQ(IsContentNamed(name), contentNamed) << name;
}

}  // namespace
