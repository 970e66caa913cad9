// The service over real HTTP on 127.0.0.1: the parsing of requests and
// queries by the HTTP layer is part of what is tested.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "server/score_rules.h"
#include "server/web_files.h"
#include "temp_database.h"
#include "test_server.h"

namespace {

// The path prefix that every score request sits under. The page itself is served at Base.
constexpr const char* Base = "/highscores/rotarix/";

// A server behind proxies: its own loopback address and a network.
TestServerSettings BehindProxies() {
  TestServerSettings settings;
  settings.trustedProxies = {"127.0.0.1", "10.9.0.0/16"};
  return settings;
}

// A request from a loopback address with the X-Forwarded-For it carries,
// and the status it gets.
struct ForwardedCase {
  const char* from;
  const char* forwardedFor;
  int status;
};

std::string ForwardedHeader(const ForwardedCase& c) {
  // An empty forwardedFor means no header at all rather than an empty one; only its first
  // character is checked.
  return *c.forwardedFor ? std::string("X-Forwarded-For: ") + c.forwardedFor + "\r\n" : "";
}

class HttpServiceTest : public ::testing::Test {
 protected:
  // Every test starts with a server on default settings. Tests that need other settings call Start
  // again.
  void SetUp() override { Start({}); }

  void Start(const TestServerSettings& settings) {
    // The old server is destroyed before the new one is made, so this fixture never has two
    // servers on the database at once.
    server.reset();
    server = std::make_unique<TestServer>(database.Path(), settings);
  }

  // from is the address the request comes from, so tests can act as different clients on loopback.
  // Callers end each line of headers with CRLF.
  TestReply Get(const std::string& target, const std::string& from = "127.0.0.1", const std::string& headers = "") {
    return Fetch(server->Port(), target, from, headers);
  }

  TestReply Ask(const std::string& game, const std::string& result) {
    // Asks whether result would enter the game's table. The body answers "yes" or "no".
    return Get(std::string(Base) + "ishighscore.php?gamename=" + game + "&submtdscore=" + result);
  }

  TestReply Submit(const std::string& name, const std::string& score, const std::string& game,
                   const std::string& from = "127.0.0.1", const std::string& headers = "") {
    // computer is always M here. The tests that vary it build the query by hand.
    return Get(std::string(Base) + "scoresubmitter.php?name=" + name + "&score=" + score + "&computer=M&gamename=" + game,
               from, headers);
  }

  // A status other than 200 is recorded as a failed expectation without stopping the test, and the
  // body is still returned.
  std::string Page() {
    const TestReply page = Get(Base);
    EXPECT_EQ(page.status, 200);
    return page.body;
  }

  std::vector<std::string> Names(const char* game) {
    std::vector<std::string> names;
    const std::vector<ScoreEntry> table = server->Store().Table(game).value();
    for (const ScoreEntry& entry : table) names.push_back(entry.name);
    return names;
  }

  // database is declared before server, so the server is destroyed first and the database after
  // it.
  TempDatabase database;
  std::unique_ptr<TestServer> server;
};

TEST_F(HttpServiceTest, AnswersYesOrNoForTheTablesTop50) {
  // An empty table takes any result, even 0.
  EXPECT_EQ(Ask("taaverage", "0").body, "yes");
  // Fifty results from 400 to 449 fill the table, leaving 400 as its lowest.
  for (int i = 0; i < ScoreTableSize; ++i)
    ASSERT_EQ(Submit("FILLER", std::to_string(400 + i), "taaverage").body, "stored\n");
  struct Case {
    const char* result;
    const char* answer;
  };
  // Equalling the lowest entry is not enough: 400 gets "no" and 401 gets "yes". 31008 is still
  // accepted for taaverage, while 31009 is refused in the test below.
  for (const Case& c : {Case{"399", "no"}, Case{"400", "no"}, Case{"401", "yes"}, Case{"31008", "yes"}}) {
    const TestReply answer = Ask("taaverage", c.result);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, c.answer) << c.result;
  }
  EXPECT_EQ(Ask("tahard", "0").body, "yes") << "another table is still empty";
}

TEST_F(HttpServiceTest, StoresADecodedNameAndShowsItOnThePage) {
  // %20 decodes to a space, and the stored name keeps it.
  EXPECT_EQ(Submit("ANN%20LEE", "415", "taaverage").body, "stored\n");
  EXPECT_EQ(Submit("chicken", "570", "tshard").body, "stored\n");
  EXPECT_EQ(Submit("BO+KIM", "300", "tshard").body, "stored\n") << "a plus is a space in a query";
  const std::string page = Page();
  // In a time attack table, 415 is shown as 6:55. In a top score table, 570 is shown as it is.
  EXPECT_NE(page.find("<td class=\"name\">ANN LEE</td><td class=\"result\">6:55</td>"), std::string::npos) << page;
  EXPECT_NE(page.find("<td class=\"name\">chicken</td><td class=\"result\">570</td>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"name\">BO KIM</td>"), std::string::npos);
}

TEST_F(HttpServiceTest, NamesAreTrimmedAndANameOfSpacesIsStoredAsChicken) {
  struct Case {
    const char* sent;
    const char* stored;
  };
  const Case cases[] = {
      {"%20", "chicken"},          {"%20%20%20%20", "chicken"}, {"%20ANN%20LEE%20%20", "ANN LEE"},
      {"ANN%20%20LEE", "ANN  LEE"}, {"%20%20chicken", "chicken"},
  };
  // The scores go down from 100, so the table keeps the order of sending and Names can be compared
  // case by case.
  int score = 100;
  for (const Case& c : cases) EXPECT_EQ(Submit(c.sent, std::to_string(score--), "tseasy").body, "stored\n") << c.sent;
  EXPECT_EQ(Names("tseasy"), (std::vector<std::string>{"chicken", "chicken", "ANN LEE", "ANN  LEE", "chicken"}));
  EXPECT_EQ(Page().find("<td class=\"name\"> "), std::string::npos) << "no name starts with a space";
  // Spaces around a name do not make it fit when it is too long.
  EXPECT_EQ(Submit("%20" + std::string(32, 'A'), "5", "tseasy").status, 400);
}

TEST_F(HttpServiceTest, RefusesEveryBadValueAndStoresNothing) {
  // longest holds 31 letters; the "name too long" case sends 32.
  const std::string longest(31, 'A');
  struct Case {
    const char* why;
    std::string query;
  };
  // Repeated parameters are refused even when their values agree or when one of the names is
  // percent-encoded. Each row changes one thing from a good submission.
  const Case cases[] = {
      {"unknown game", "name=ANN&score=10&computer=M&gamename=tsmedium"},
      {"game in capitals", "name=ANN&score=10&computer=M&gamename=TSEASY"},
      {"no game", "name=ANN&score=10&computer=M"},
      {"game twice", "name=ANN&score=10&computer=M&gamename=tseasy&gamename=tshard"},
      {"game twice, same value", "name=ANN&score=10&computer=M&gamename=tseasy&gamename=tseasy"},
      {"game twice, once encoded", "name=ANN&score=10&computer=M&gamename=tseasy&%67amename=tseasy"},
      {"score twice, same value", "name=ANN&score=10&score=10&computer=M&gamename=tseasy"},
      {"name twice, same value", "name=ANN&name=ANN&score=10&computer=M&gamename=tseasy"},
      {"negative score", "name=ANN&score=-10&computer=M&gamename=tseasy"},
      {"huge score", "name=ANN&score=327680&computer=M&gamename=tseasy"},
      {"time above 16 bits", "name=ANN&score=32768&computer=M&gamename=taeasy"},
      {"time no easy game reaches", "name=ANN&score=22609&computer=M&gamename=taeasy"},
      {"time no average game reaches", "name=ANN&score=31009&computer=M&gamename=taaverage"},
      {"overflowing score", "name=ANN&score=99999999999999999999&computer=M&gamename=tseasy"},
      {"score with a fraction", "name=ANN&score=1.5&computer=M&gamename=tseasy"},
      {"no score", "name=ANN&computer=M&gamename=tseasy"},
      {"empty score", "name=ANN&score=&computer=M&gamename=tseasy"},
      {"lower case name", "name=ann&score=10&computer=M&gamename=tseasy"},
      {"digits in name", "name=ANN2&score=10&computer=M&gamename=tseasy"},
      {"name too long", "name=" + longest + "A&score=10&computer=M&gamename=tseasy"},
      {"empty name", "name=&score=10&computer=M&gamename=tseasy"},
      {"no name", "score=10&computer=M&gamename=tseasy"},
      {"encoded newline", "name=ANN%0ALEE&score=10&computer=M&gamename=tseasy"},
      {"encoded NUL", "name=ANN%00&score=10&computer=M&gamename=tseasy"},
      {"encoded tab", "name=ANN%09LEE&score=10&computer=M&gamename=tseasy"},
      {"encoded HTML", "name=%3CB%3EANN%3C%2FB%3E&score=10&computer=M&gamename=tseasy"},
      {"encoded quote", "name=O%27NEIL&score=10&computer=M&gamename=tseasy"},
      {"UTF-8 letter", "name=%C3%84RGER&score=10&computer=M&gamename=tseasy"},
  };
  for (const Case& c : cases) {
    const TestReply answer = Get(std::string(Base) + "scoresubmitter.php?" + c.query);
    EXPECT_EQ(answer.status, 400) << c.why;
    // rfind from position 0 only looks at the start, so this checks that the body begins with "bad
    // request: ".
    EXPECT_EQ(answer.body.rfind("bad request: ", 0), 0u) << c.why << ": " << answer.body;
  }
  // None of the refused submissions reached any table.
  for (const ScoreTableInfo& table : ScoreTables)
    EXPECT_TRUE(server->Store().Table(table.gameName)->empty()) << table.gameName;
  // The same checks guard the question.
  for (const std::string query : {"gamename=nope&submtdscore=1", "gamename=taeasy", "gamename=taeasy&submtdscore=-1",
                                  "gamename=taeasy&submtdscore=5&submtdscore=5",
                                  "gamename=taeasy&gamename=taeasy&submtdscore=5"}) {
    // The question is refused with 400 for a bad game, a missing or negative result, or a repeated
    // parameter, and it never says yes.
    const TestReply answer = Get(std::string(Base) + "ishighscore.php?" + query);
    EXPECT_EQ(answer.status, 400) << query;
    EXPECT_EQ(answer.body.find("yes"), std::string::npos) << query;
  }
}

TEST_F(HttpServiceTest, IgnoresUnknownParametersAndTheComputersValue) {
  // A missing computer, an unknown x, an empty and then a repeated computer, and a repeated
  // unknown lang are all accepted. Repeated name, score or gamename are not.
  EXPECT_EQ(Get(std::string(Base) + "scoresubmitter.php?name=ANN&score=10&gamename=tseasy").body, "stored\n");
  EXPECT_EQ(Get(std::string(Base) + "scoresubmitter.php?name=BOB&score=20&computer=PC&gamename=tseasy&x=%3C").body,
            "stored\n");
  EXPECT_EQ(Get(std::string(Base) + "scoresubmitter.php?name=CY&score=30&computer=&computer=M&gamename=tseasy").body,
            "stored\n");
  EXPECT_EQ(Get(std::string(Base) + "scoresubmitter.php?name=DI&score=40&computer=M&computer=M&gamename=tseasy").body,
            "stored\n");
  EXPECT_EQ(Get(std::string(Base) + "ishighscore.php?gamename=tseasy&submtdscore=5&lang=en&lang=en").body, "yes");
  EXPECT_EQ(server->Store().Table("tseasy")->size(), 4u);
}

TEST_F(HttpServiceTest, ANonQualifyingSubmissionStoresNothing) {
  // Fifty entries of 1000 fill tshard. A fifty-first equal to them gets 200 and "not a high score"
  // rather than an error.
  for (int i = 0; i < ScoreTableSize; ++i) ASSERT_EQ(Submit("FILLER", "1000", "tshard").body, "stored\n");
  const TestReply answer = Submit("LATE", "1000", "tshard");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "not a high score\n");
  EXPECT_EQ(Page().find("LATE"), std::string::npos);
}

TEST_F(HttpServiceTest, LimitsSubmissionsFromOneAddress) {
  TestServerSettings settings;
  // The test relies on all four submissions below falling in the same minute, so that the fourth
  // is over the limit of three.
  settings.submissionsPerMinute = 3;
  Start(settings);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Submit("ANN", std::to_string(10 + i), "tseasy").status, 200);
  const TestReply over = Submit("FLOOD", "999", "tseasy");
  EXPECT_EQ(over.status, 429);
  // The refused submission stored nothing.
  EXPECT_EQ(server->Store().Table("tseasy")->size(), 3u);
  EXPECT_EQ(Page().find("FLOOD"), std::string::npos);
  EXPECT_EQ(Ask("tseasy", "999").body, "yes") << "questions are not limited";
  EXPECT_EQ(Submit("OTHER", "5", "tseasy", "127.0.0.2").status, 200) << "another address has its own limit";
}

TEST_F(HttpServiceTest, TheForwardedClientCountsOnlyBehindATrustedProxy) {
  TestServerSettings settings = BehindProxies();
  // With one submission a minute per client, each case's status shows whether its client was
  // already counted, so the cases must run in this order.
  settings.submissionsPerMinute = 1;
  Start(settings);
  const ForwardedCase cases[] = {
      // From the proxy: the client it names is counted.
      {"127.0.0.1", "192.0.2.1", 200},
      {"127.0.0.1", "192.0.2.2", 200},
      {"127.0.0.1", "192.0.2.1", 429},
      // A chain of our own proxies: the first address that is not one.
      {"127.0.0.1", "192.0.2.3, 10.9.4.4", 200},
      {"127.0.0.1", "192.0.2.3", 429},
      // Whatever a client wrote at the left of the list does not count.
      {"127.0.0.1", "203.0.113.9, 192.0.2.2", 429},
      // From anyone else the header is ignored: the peer is counted.
      {"127.0.0.2", "192.0.2.50", 200},
      {"127.0.0.2", "192.0.2.51", 429},
  };
  int score = 100;
  for (const ForwardedCase& c : cases) {
    const TestReply reply = Submit("ANN", std::to_string(score++), "tseasy", c.from, ForwardedHeader(c));
    EXPECT_EQ(reply.status, c.status) << c.from << " for " << c.forwardedFor;
  }
}

TEST_F(HttpServiceTest, ServesThePagesAndRefusesOtherPaths) {
  // The driver page is served for name=nodriver only; any other name gets 404.
  const TestReply driver = Get("/download.php?name=nodriver");
  EXPECT_EQ(driver.status, 200);
  EXPECT_EQ(HeaderOf(driver, "Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(driver.body.find("Mesa"), std::string::npos);
  EXPECT_EQ(Get("/download.php?name=other").status, 404);
  EXPECT_EQ(Get("/highscores/rotarix/secret.php").status, 404);
  // A path that climbs out of the folder gets 404 like any unknown path.
  EXPECT_EQ(Get("/highscores/rotarix/../../etc/passwd").status, 404);
  // Both the root and Base without its final slash are redirected with 302 to Base.
  for (const char* path : {"/", "/highscores/rotarix"}) {
    const TestReply moved = Get(path);
    EXPECT_EQ(moved.status, 302) << path;
    EXPECT_EQ(HeaderOf(moved, "Location"), "/highscores/rotarix/") << path;
  }
  // index%2Ehtm decodes to index.htm before the path is matched. Each form serves the page
  // uncached, with every table's title on it.
  for (const char* path : {"/highscores/rotarix/", "/highscores/rotarix/index.html", "/highscores/rotarix/index.php",
                           "/highscores/rotarix/index%2Ehtm"}) {
    const TestReply page = Get(path);
    EXPECT_EQ(page.status, 200) << path;
    EXPECT_EQ(HeaderOf(page, "Cache-Control"), "no-store");
    for (const ScoreTableInfo& table : ScoreTables)
      EXPECT_NE(page.body.find(std::string(table.difficultyTitle)), std::string::npos) << path;
  }
  // A target of over 9000 characters gets 414.
  EXPECT_EQ(Get(std::string(Base) + "ishighscore.php?gamename=taeasy&submtdscore=" + std::string(9000, '1')).status,
            414);
}

// The browser edition's files among the service's routes: served with web
// files, counted as their own route, and 404 like any unknown path without.
TEST_F(HttpServiceTest, ServesTheBrowserEditionBesideTheScoresWhenGivenItsFiles) {
  EXPECT_EQ(Get("/play/").status, 404) << "no web files";
  const std::filesystem::path folder = database.Folder() / "play";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "index.html") << "<p>page</p>";
  std::string error;
  const std::optional<WebFiles> files = WebFiles::Load(folder.string(), error);
  ASSERT_TRUE(files) << error;
  TestServerSettings settings;
  settings.webFiles = &*files;
  // Start replaces the server, and /player is the only not_found request the new server counts.
  Start(settings);
  const TestReply page = Get("/play/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<p>page</p>");
  EXPECT_EQ(HeaderOf(page, "Content-Type"), "text/html; charset=utf-8");
  // Without its slash, /play gets 301, where the score pages use 302.
  EXPECT_EQ(Get("/play").status, 301);
  EXPECT_EQ(Get("/play/missing.js").status, 404);
  // /player begins like /play but is not under it.
  EXPECT_EQ(Get("/player").status, 404);
  EXPECT_EQ(Ask("taeasy", "5").body, "yes") << "the scores are served beside";
  EXPECT_EQ(Get("/healthz").body, "ok\n");
  const std::string metrics = Get("/metrics").body;
  for (const char* line : {
           "rotarix_http_requests_total{route=\"play\",status=\"200\"} 1\n",
           "rotarix_http_requests_total{route=\"play\",status=\"301\"} 1\n",
           "rotarix_http_requests_total{route=\"play\",status=\"404\"} 1\n",
           "rotarix_http_requests_total{route=\"not_found\",status=\"404\"} 1\n",
       })
    EXPECT_NE(metrics.find(line), std::string::npos) << line << metrics;
}

TEST_F(HttpServiceTest, HeadAnswersWithTheHeadOnlyAndOtherMethodsAreRefused) {
  // Both requests are sent on one connection before any reply is read.
  TestConnection connection(server->Port());
  ASSERT_TRUE(connection.Send("HEAD /highscores/rotarix/ HTTP/1.1\r\nHost: x\r\n\r\n"
                              "DELETE /highscores/rotarix/ HTTP/1.1\r\nHost: x\r\n\r\n"));
  // The HEAD reply carries the page's length, which is compared below with a GET of the page.
  const TestReply head = connection.ReadReply(std::chrono::seconds(10), false);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(HeaderOf(head, "Content-Length"), std::to_string(Page().size())) << "the length of the page";
  // The next bytes are the next reply: nothing of the page came between.
  const TestReply method = connection.ReadReply();
  // DELETE is refused with 405 and an Allow header naming the two methods served.
  EXPECT_EQ(method.status, 405);
  EXPECT_EQ(HeaderOf(method, "Allow"), "GET, HEAD");
}

TEST_F(HttpServiceTest, RequestsWithABodyAreRefusedWithoutWaitingForIt) {
  struct Case {
    const char* why;
    std::string headers;
    int status;
  };
  // Any announced body, even one byte, and chunking get 413. A length alongside chunking, a length
  // that is not a number, or two lengths get 400.
  const Case cases[] = {
      {"a large body announced", "Content-Length: 2000000\r\n", 413},
      {"one byte announced", "Content-Length: 1\r\n", 413},
      {"chunked", "Transfer-Encoding: chunked\r\n", 413},
      {"both ways", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", 400},
      {"not a number", "Content-Length: many\r\n", 400},
      {"two lengths", "Content-Length: 0\r\nContent-Length: 7\r\n", 400},
  };
  for (const Case& c : cases) {
    TestConnection connection(server->Port());
    // The head only: the body never comes, so a server that waited for it
    // would not answer at all.
    ASSERT_TRUE(connection.Send("GET " + std::string(Base) +
                                "scoresubmitter.php?name=BODY&score=5&gamename=tseasy HTTP/1.1\r\nHost: x\r\n" +
                                c.headers + "\r\n"));
    // Each refusal must come within 5 seconds, say Connection: close, and then close the
    // connection.
    const TestReply reply = connection.ReadReply(std::chrono::seconds(5));
    EXPECT_EQ(reply.status, c.status) << c.why;
    EXPECT_EQ(HeaderOf(reply, "Connection"), "close") << c.why;
    EXPECT_TRUE(connection.ClosedWithin(std::chrono::seconds(5))) << c.why;
  }
  EXPECT_TRUE(server->Store().Table("tseasy")->empty());
  // Content-Length: 0 announces no body, so the question is answered as usual.
  EXPECT_EQ(Get(std::string(Base) + "ishighscore.php?gamename=taeasy&submtdscore=5", "127.0.0.1",
                "Content-Length: 0\r\n")
                .body,
            "yes")
      << "an empty body is no body";
}

TEST_F(HttpServiceTest, PipelinedRequestsAreAnsweredInOrderAndSeeEarlierSubmissions) {
  // Forty-nine entries of 500 leave one place free in tahard.
  for (int i = 0; i < ScoreTableSize - 1; ++i) ASSERT_EQ(Submit("FILLER", "500", "tahard").body, "stored\n");
  TestConnection connection(server->Port());
  const std::string ask =
      "GET /highscores/rotarix/ishighscore.php?gamename=tahard&submtdscore=100 HTTP/1.1\r\nHost: x\r\n\r\n";
  // The two questions are the same; only the submission between them changes the answer. LAST's
  // 100 takes the fiftieth place, so afterwards 100 only ties the lowest entry and gets "no".
  ASSERT_TRUE(
      connection.Send(ask +
                      "GET /highscores/rotarix/scoresubmitter.php?name=LAST&score=100&gamename=tahard "
                      "HTTP/1.1\r\nHost: x\r\n\r\n" +
                      ask));
  EXPECT_EQ(connection.ReadReply().body, "yes") << "49 entries leave room";
  EXPECT_EQ(connection.ReadReply().body, "stored\n");
  EXPECT_EQ(connection.ReadReply().body, "no") << "the 50th entry was stored before this was answered";
}

TEST_F(HttpServiceTest, ChangesMadeByAnotherServerShowWithinAFewSeconds) {
  // A second server on the same database, standing in for another process.
  std::string error;
  // A store opened directly on the same database path the server uses.
  std::unique_ptr<ScoreStore> other = OpenScoreStore(database.Path(), error);
  ASSERT_NE(other, nullptr) << error;
  EXPECT_EQ(Page().find("ELSEWHERE"), std::string::npos);
  ASSERT_EQ(other->Submit("tsaverage", "ELSEWHERE", 700, 0, "192.0.2.1"), SubmitOutcome::Stored);
  // Polls the page every 50 ms for up to 10 seconds. The test fails only if the name never shows.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool shown = false;
  while (!shown && std::chrono::steady_clock::now() < deadline) {
    shown = Page().find("ELSEWHERE") != std::string::npos;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(shown);
}

TEST_F(HttpServiceTest, LogsOneLineAtMostPerRequestAndNoNames) {
  // Sends one question, the page, and three submissions: ZORRO is stored, ZORRO2 is refused for
  // its digit, and the last is refused for its repeated gamename. One unknown path follows.
  Get(std::string(Base) + "ishighscore.php?gamename=tseasy&submtdscore=5");
  Get(std::string(Base));
  Submit("ZORRO", "5", "tseasy");
  Submit("ZORRO2", "5", "tseasy");
  Submit("ZORRO", "5", "tseasy&gamename=tseasy");
  Get("/nothing/here");
  const std::string log = server->LogText();
  // The question and the page are not logged; each submission and the 404
  // are, once.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
  // The line names the peer, the method, the path without its query, the status and 7, the length
  // of "stored\n". It ends with the game, the result and the outcome.
  EXPECT_NE(log.find("127.0.0.1 GET /highscores/rotarix/scoresubmitter.php 200 7 "), std::string::npos) << log;
  EXPECT_NE(log.find("tseasy 5 stored\n"), std::string::npos) << log;
  EXPECT_NE(log.find("/nothing/here 404"), std::string::npos) << log;
  EXPECT_EQ(log.find("ZORRO"), std::string::npos) << log;
  EXPECT_EQ(log.find("name="), std::string::npos) << log;
}

TEST_F(HttpServiceTest, AnHttp11RequestWithoutItsHostIsRefused) {
  TestConnection connection(server->Port());
  ASSERT_TRUE(connection.Send(
      "GET /highscores/rotarix/ishighscore.php?gamename=taeasy&submtdscore=5 HTTP/1.1\r\n\r\n"));
  const TestReply refused = connection.ReadReply();
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, "bad request: an HTTP/1.1 request needs a Host header\n");
  EXPECT_TRUE(connection.ClosedWithin(std::chrono::seconds(5)));
}

TEST_F(HttpServiceTest, HealthIsAnsweredOnlyOnceTheStoreAnswers) {
  // On default settings, health is answered at once.
  EXPECT_EQ(Get("/healthz").body, "ok\n");
  TestServerSettings settings;
  // The test holds its own pointers to the gate and the flag, so it can still drive them after
  // Start.
  settings.gate = std::make_shared<SubmissionGate>();
  settings.storeDown = std::make_shared<std::atomic<bool>>(false);
  Start(settings);
  // Behind a submission the store has not answered yet, the health check
  // is not answered either.
  TestConnection submitting(server->Port());
  ASSERT_TRUE(
      submitting.Send(std::string("GET ") + Base +
                      "scoresubmitter.php?name=ANN&score=5&gamename=tseasy HTTP/1.1\r\nHost: x\r\n\r\n"));
  // Waits, 5 ms at a time for up to 10 seconds, until the gate reports that the submission has
  // reached it.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       settings.gate->Arrived() == 0 && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(settings.gate->Arrived(), 1);
  TestConnection health(server->Port());
  ASSERT_TRUE(health.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
  // A status of -1 stands for no reply within 300 ms: the health check waits behind the held
  // submission.
  EXPECT_EQ(health.ReadReply(std::chrono::milliseconds(300)).status, -1)
      << "answered before the store answered";
  // Once the gate opens, both the health check and the held submission are answered.
  settings.gate->Open();
  EXPECT_EQ(health.ReadReply().body, "ok\n");
  EXPECT_EQ(submitting.ReadReply().body, "stored\n");
  *settings.storeDown = true;
  // While storeDown is set, health answers 503 and logs that the database does not answer. Once it
  // is cleared, health answers 200 again.
  const TestReply down = Get("/healthz");
  EXPECT_EQ(down.status, 503);
  EXPECT_EQ(down.body, "the score tables cannot be used just now\n");
  *settings.storeDown = false;
  EXPECT_EQ(Get("/healthz").status, 200);
  EXPECT_NE(server->LogText().find("health check: the database does not answer"), std::string::npos);
}

TEST_F(HttpServiceTest, MetricsCountRequestsConnectionsAndTheStore) {
  // Sends two questions, one unknown path, one good submission and one refused for its negative
  // score. With the metrics request that makes six accepted connections.
  Ask("taeasy", "5");
  Ask("taeasy", "6");
  Get("/nothing/here");
  Submit("ANN", "5", "tseasy");
  Submit("ANN", "-5", "tseasy");
  const TestReply metrics = Get("/metrics");
  EXPECT_EQ(metrics.status, 200);
  EXPECT_EQ(HeaderOf(metrics, "Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
  // connections_open counts 1, the metrics request's own connection. 256 is the store queue's
  // capacity as reported.
  for (const char* line : {
           "rotarix_http_requests_total{route=\"question\",status=\"200\"} 2\n",
           "rotarix_http_requests_total{route=\"not_found\",status=\"404\"} 1\n",
           "rotarix_http_requests_total{route=\"submission\",status=\"200\"} 1\n",
           "rotarix_http_requests_total{route=\"submission\",status=\"400\"} 1\n",
           "rotarix_http_request_duration_seconds_bucket{route=\"question\",le=\"+Inf\"} 2\n",
           "rotarix_http_request_duration_seconds_count{route=\"submission\"} 2\n",
           "rotarix_connections_open 1\n",
           "rotarix_connections_accepted_total 6\n",
           "rotarix_connections_refused_total{reason=\"address_limit\"} 0\n",
           "rotarix_store_queue_length 0\n",
           "rotarix_store_queue_capacity 256\n",
           "rotarix_store_errors_total 0\n",
           "# TYPE rotarix_http_request_duration_seconds histogram\n",
       })
    EXPECT_NE(metrics.body.find(line), std::string::npos) << line << metrics.body;
  // The buckets count up to the whole.
  const std::size_t fastest =
      metrics.body.find("rotarix_http_request_duration_seconds_bucket{route=\"question\",le=\"0.001\"} ");
  ASSERT_NE(fastest, std::string::npos);
  // Buckets are cumulative, so the number read after the "} " of the 0.001 bucket can be at most
  // the +Inf count of 2.
  EXPECT_LE(std::stoi(metrics.body.substr(metrics.body.find("} ", fastest) + 2)), 2);
}

TEST_F(HttpServiceTest, MetricsAreForThisComputerAndTrustedAddressesOnly) {
  Start(BehindProxies());
  const ForwardedCase cases[] = {
      {"127.0.0.2", "", 200},             // this computer
      {"127.0.0.1", "203.0.113.5", 403},  // a client on the internet, through the proxy
      {"127.0.0.1", "10.9.1.1", 200},     // a trusted address, through the proxy
      {"127.0.0.3", "203.0.113.5", 200},  // the header of a client that is no proxy is not believed
  };
  for (const ForwardedCase& c : cases) {
    const TestReply reply = Get("/metrics", c.from, ForwardedHeader(c));
    EXPECT_EQ(reply.status, c.status) << c.from << " for " << c.forwardedFor;
    // Only a reply of 200 carries the metrics text.
    EXPECT_EQ(reply.body.find("rotarix_http_requests_total") != std::string::npos, c.status == 200) << c.from;
  }
}

TEST_F(HttpServiceTest, SubmissionsFromABlockedClientAreRefusedAtOnce) {
  ASSERT_EQ(Submit("ANN", "100", "tseasy", "127.0.0.2").body, "stored\n");
  ASSERT_TRUE(server->Store().Block({"127.0.0.2", 0}));
  ASSERT_TRUE(server->Store().Block({"127.0.1.0/24", 0}));
  for (const char* from : {"127.0.0.2", "127.0.1.7"}) {
    const TestReply refused = Submit("ANN", "200", "tseasy", from);
    EXPECT_EQ(refused.status, 403) << from;
    EXPECT_EQ(refused.body, "submissions from this address are not taken\n");
  }
  EXPECT_EQ(Ask("tseasy", "300").body, "yes") << "questions are answered";
  EXPECT_EQ(Submit("BO", "300", "tseasy", "127.0.0.3").body, "stored\n") << "another address";
  // Blocking leaves ANN's earlier 100 in place, below BO's 300.
  EXPECT_EQ(Names("tseasy"), (std::vector<std::string>{"BO", "ANN"}));
  ASSERT_EQ(server->Store().Unblock("127.0.0.2"), true);
  EXPECT_EQ(Submit("ANN", "400", "tseasy", "127.0.0.2").body, "stored\n") << "taken again once unblocked";
  // The refusal is logged with its status and 44, the length of its body "submissions from this
  // address are not taken\n".
  EXPECT_NE(server->LogText().find(" 403 44 "), std::string::npos) << server->LogText();
}

}  // namespace
