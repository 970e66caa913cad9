#include "server/http/request_head.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// What a reader makes of bytes that came at once.
HeadScan Scan(const std::string& received) {
  RequestHeadReader reader;
  reader.Add(received);
  return reader.Next();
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
      {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", false},
      {"GET / HTTP/1.1\r\nConnection: Upgrade, CLOSE\r\nHost: x\r\n\r\n", false},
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
  RequestHeadReader reader;
  for (std::size_t length = 0; length + 1 < head.size(); ++length) {
    reader.Add(head.substr(length, 1));
    ASSERT_EQ(reader.Next().state, HeadState::Incomplete) << length;
  }
  reader.Add(head.substr(head.size() - 1));
  const HeadScan scan = reader.Next();
  ASSERT_EQ(scan.state, HeadState::Complete);
  EXPECT_EQ(scan.length, head.size());
  EXPECT_EQ(scan.request.Header("host"), "x");
}

TEST(RequestHead, SkipsEmptyLinesBeforeARequest) {
  const HeadScan scan = Scan("\r\n\nGET / HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_EQ(scan.state, HeadState::Complete);
  EXPECT_EQ(scan.request.path, "/");
  EXPECT_EQ(scan.length, 30u);
}

TEST(RequestHead, EmptyLinesCountTowardTheHeadButAreNotKept) {
  // Four megabytes of empty lines and then a request, read as a connection
  // reads: never more at a time than the head may still take.
  const std::string flood(4 << 20, '\n');
  RequestHeadReader reader;
  std::size_t taken = 0;
  HeadScan scan;
  while (scan.state == HeadState::Incomplete && taken < flood.size()) {
    const std::size_t piece = std::min({reader.Room(), std::size_t{16384}, flood.size() - taken});
    reader.Add(std::string_view(flood).substr(taken, piece));
    taken += piece;
    EXPECT_EQ(reader.Buffered(), 0u) << "empty lines are counted, not kept";
    EXPECT_TRUE(reader.Started());
    scan = reader.Next();
  }
  EXPECT_EQ(scan.state, HeadState::Refused);
  EXPECT_EQ(scan.refusal, 431);
  EXPECT_EQ(taken, LargestRequestHead + 1) << "refused as soon as the head is too large";

  struct Case {
    std::size_t emptyLines;  // CR LF pairs before the request line
    HeadState state;
  };
  const std::string head = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";  // 27 bytes
  for (const Case& c :
       {Case{0, HeadState::Complete}, Case{(LargestRequestHead - head.size()) / 2, HeadState::Complete},
        Case{(LargestRequestHead - head.size()) / 2 + 1, HeadState::Refused}}) {
    std::string text;
    for (std::size_t i = 0; i < c.emptyLines; ++i) text += "\r\n";
    EXPECT_EQ(Scan(text + head).state, c.state) << c.emptyLines << " empty lines";
  }
}

TEST(RequestHead, OnlyCarriageReturnsAndLineFeedsAreEmptyLines) {
  // Every byte value at every place of a run of empty lines, whole words of
  // them and the bytes after: the run ends exactly there.
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const bool lineEnd = c == '\r' || c == '\n';
    for (std::size_t at = 0; at < 20; ++at) {
      std::string text = std::string(10, '\r') + std::string(13, '\n');
      text[at] = c;
      RequestHeadReader reader;
      reader.Add(text + "G");
      ASSERT_EQ(reader.Buffered(), lineEnd ? 1u : text.size() - at + 1) << value << " at " << at;
    }
  }
}

TEST(RequestHead, ReadsPipelinedHeadsOneAfterAnother) {
  RequestHeadReader reader;
  EXPECT_FALSE(reader.Started());
  EXPECT_EQ(reader.Room(), LargestRequestHead + 1);
  const std::string first = "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string second = "\r\nGET /b HTTP/1.1\r\nHost: x\r\n\r\n";
  reader.Add(first + second + "GET /c HTTP/1.1\r\nHo");
  HeadScan scan = reader.Next();
  ASSERT_EQ(scan.state, HeadState::Complete);
  EXPECT_EQ(scan.request.path, "/a");
  EXPECT_EQ(scan.length, first.size());
  scan = reader.Next();
  ASSERT_EQ(scan.state, HeadState::Complete);
  EXPECT_EQ(scan.request.path, "/b");
  EXPECT_EQ(scan.length, second.size()) << "the empty line before it counts toward it";
  EXPECT_EQ(reader.Next().state, HeadState::Incomplete);
  EXPECT_TRUE(reader.Started()) << "the third has begun";
  EXPECT_EQ(reader.Buffered(), 19u);
  EXPECT_EQ(reader.Room(), LargestRequestHead + 1 - 19);
  reader.Add("st: x\r\n\r\n");
  scan = reader.Next();
  ASSERT_EQ(scan.state, HeadState::Complete);
  EXPECT_EQ(scan.request.path, "/c");
  EXPECT_FALSE(reader.Started());
  EXPECT_EQ(reader.Buffered(), 0u);
}

TEST(RequestHead, RefusesWhatIsMalformedTooLargeOrCarriesABody) {
  const std::string longTarget = "/" + std::string(LongestRequestLine, 'a');
  std::string manyHeaders = "GET / HTTP/1.1\r\n";
  for (std::size_t i = 0; i <= MostHeaderLines; ++i) manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
  struct Case {
    std::string head;
    int status;
  };
  // Each head is whole but for its one fault, so the refusal is for that.
  const std::string host = "Host: x\r\n";
  const Case cases[] = {
      {"GET / HTTP/1.1\r\n" + host + "Content-Length: 10\r\n\r\n", 413},
      {"GET / HTTP/1.1\r\n" + host + "Content-Length: 0010\r\n\r\n", 413},
      {"GET / HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n", 413},
      {"GET / HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\n" + host + "Content-Length: -1\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\n" + host + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"GET / HTTP/2.0\r\n" + host + "\r\n", 505},
      {"GET / HTTP/1.1 \r\n" + host + "\r\n", 400},
      {"GET / FTP/1.1\r\n" + host + "\r\n", 400},
      {"GET /\r\n" + host + "\r\n", 400},
      {"GET  / HTTP/1.1\r\n" + host + "\r\n", 400},
      {"GET http://example.org/ HTTP/1.1\r\n" + host + "\r\n", 400},
      {"G(T / HTTP/1.1\r\n" + host + "\r\n", 400},
      {"GET /a\x01 HTTP/1.1\r\n" + host + "\r\n", 400},
      {"GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: x\r\n folded\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\n" + host + "NoColon\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\n" + host + "X: a\rb\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\n\r\n", 400},  // HTTP/1.1 without its Host
      {"GET / HTTP/1.1\r\nX: 1\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n", 400},  // two hosts
      {"GET / HTTP/1.0\r\nHost: x\r\nHOST: x\r\n\r\n", 400},
      {"GET " + longTarget + " HTTP/1.1\r\n" + host + "\r\n", 414},
      {"GET " + longTarget, 414},  // refused before the line has ended
      {manyHeaders + host + "\r\n", 431},
      {"GET / HTTP/1.1\r\n" + host + "X: " + std::string(LargestRequestHead, 'x'), 431},
  };
  for (const Case& c : cases) {
    const HeadScan scan = Scan(c.head);
    EXPECT_EQ(scan.state, HeadState::Refused) << c.head.substr(0, 80);
    EXPECT_EQ(scan.refusal, c.status) << c.head.substr(0, 80);
  }
  EXPECT_EQ(Scan("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n").state, HeadState::Complete);
  EXPECT_EQ(Scan("GET / HTTP/1.0\r\n\r\n").state, HeadState::Complete) << "HTTP/1.0 needs no Host";
}

}  // namespace
