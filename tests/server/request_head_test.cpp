#include "server/http/request_head.h"

#include <gtest/gtest.h>

#include <string>

namespace {

HeadScan Scan(const std::string& received) {
  std::size_t scanned = 0;
  return ScanRequestHead(received, scanned);
}

TEST(RequestHead, ReadsTheRequestLineAndHeaders) {
  const std::string head =
      "GET /highscores/rotarix/scoresubmitter.php?name=ANN%20LEE&score=5#top HTTP/1.1\r\n"
      "Host: scores.example.org\r\nX-Forwarded-For: 192.0.2.1\r\nx-forwarded-for:  10.0.0.1 \r\n\r\n";
  const HeadScan scan = Scan(head + "GET /next");
  ASSERT_EQ(scan.state, HeadState::Complete) << scan.reason;
  EXPECT_EQ(scan.length, head.size()) << "what follows is the next request";
  EXPECT_EQ(scan.request.method, "GET");
  EXPECT_EQ(scan.request.path, "/highscores/rotarix/scoresubmitter.php");
  EXPECT_EQ(scan.request.rawQuery, "name=ANN%20LEE&score=5");
  EXPECT_EQ(scan.request.minorVersion, 1);
  EXPECT_TRUE(scan.request.keepAlive);
  EXPECT_EQ(scan.request.Header("host"), "scores.example.org");
  EXPECT_EQ(scan.request.Header("x-forwarded-for"), "192.0.2.1, 10.0.0.1");
  EXPECT_EQ(scan.request.Header("cookie"), "");
}

TEST(RequestHead, DecodesThePathButNotTheQuery) {
  const HeadScan scan = Scan("GET /highscores/rotarix/index%2Ehtml?a=%2E+b HTTP/1.0\n\n");
  ASSERT_EQ(scan.state, HeadState::Complete);
  EXPECT_EQ(scan.request.path, "/highscores/rotarix/index.html");
  EXPECT_EQ(scan.request.rawQuery, "a=%2E+b");
  EXPECT_EQ(scan.length, 55u) << "bare line feeds end lines too";
}

TEST(RequestHead, KeepsConnectionsAliveByVersionAndConnectionHeader) {
  struct Case {
    const char* head;
    bool keepAlive;
  };
  const Case cases[] = {
      {"GET / HTTP/1.1\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", false},
      {"GET / HTTP/1.1\r\nConnection: Upgrade, CLOSE\r\n\r\n", false},
      {"GET / HTTP/1.0\r\n\r\n", false},
      {"GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", true},
  };
  for (const Case& c : cases) {
    const HeadScan scan = Scan(c.head);
    ASSERT_EQ(scan.state, HeadState::Complete) << c.head;
    EXPECT_EQ(scan.request.keepAlive, c.keepAlive) << c.head;
  }
}

TEST(RequestHead, WaitsForTheRestOfAHeadThatComesInPieces) {
  const std::string head = "GET /download.php?name=nodriver HTTP/1.1\r\nHost: x\r\n\r\n";
  std::size_t scanned = 0;
  for (std::size_t length = 0; length < head.size(); ++length)
    ASSERT_EQ(ScanRequestHead(head.substr(0, length), scanned).state, HeadState::Incomplete) << length;
  const HeadScan scan = ScanRequestHead(head, scanned);
  ASSERT_EQ(scan.state, HeadState::Complete);
  EXPECT_EQ(scan.length, head.size());
  EXPECT_EQ(scan.request.Header("host"), "x");
}

TEST(RequestHead, SkipsEmptyLinesBeforeARequest) {
  const HeadScan scan = Scan("\r\n\nGET / HTTP/1.1\r\n\r\n");
  ASSERT_EQ(scan.state, HeadState::Complete);
  EXPECT_EQ(scan.request.path, "/");
  EXPECT_EQ(scan.length, 21u);
}

TEST(RequestHead, RefusesWhatIsMalformedTooLargeOrCarriesABody) {
  const std::string longTarget = "/" + std::string(LongestRequestLine, 'a');
  std::string manyHeaders = "GET / HTTP/1.1\r\n";
  for (std::size_t i = 0; i <= MostHeaderLines; ++i) manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
  struct Case {
    std::string head;
    int status;
  };
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nContent-Length: 10\r\n\r\n", 413},
      {"GET / HTTP/1.1\r\nContent-Length: 0010\r\n\r\n", 413},
      {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 413},
      {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"GET / HTTP/2.0\r\n\r\n", 505},
      {"GET / HTTP/1.1 \r\n\r\n", 400},
      {"GET / FTP/1.1\r\n\r\n", 400},
      {"GET /\r\n\r\n", 400},
      {"GET  / HTTP/1.1\r\n\r\n", 400},
      {"GET http://example.org/ HTTP/1.1\r\n\r\n", 400},
      {"G(T / HTTP/1.1\r\n\r\n", 400},
      {"GET /a\x01 HTTP/1.1\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: x\r\n folded\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nNoColon\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nX: a\rb\r\n\r\n", 400},
      {"GET " + longTarget + " HTTP/1.1\r\n\r\n", 414},
      {"GET " + longTarget, 414},  // refused before the line has ended
      {manyHeaders + "\r\n", 431},
      {"GET / HTTP/1.1\r\nX: " + std::string(LargestRequestHead, 'x'), 431},
  };
  for (const Case& c : cases) {
    const HeadScan scan = Scan(c.head);
    EXPECT_EQ(scan.state, HeadState::Refused) << c.head.substr(0, 80);
    EXPECT_EQ(scan.refusal, c.status) << c.head.substr(0, 80);
  }
  EXPECT_EQ(Scan("GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n").state, HeadState::Complete);
}

}  // namespace
