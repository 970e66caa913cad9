// The service over real HTTP on 127.0.0.1: the query decoding of the HTTP
// layer is part of what is tested.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "server/http_routes.h"
#include "server/score_rules.h"
#include "temp_database.h"

namespace {

constexpr const char* Base = "/highscores/rotarix/";

class HttpServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(0); }

  void Start(int submissionsPerMinute) {
    std::string error;
    store = ScoreStore::Open(database.Path(), error);
    ASSERT_NE(store, nullptr) << error;
    limiter = std::make_unique<SubmissionRateLimiter>(submissionsPerMinute, std::chrono::minutes(1));
    server = std::make_unique<httplib::Server>();
    InstallScoreRoutes(*server, *store, *limiter);
    port = server->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    listener = std::thread([this] { server->listen_after_bind(); });
    // stop() only ends a server that is already running.
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_url_encode(false);  // requests are written already encoded, as the game does
    client->set_connection_timeout(5);
    client->set_read_timeout(10);
  }

  void TearDown() override { Stop(); }

  void Stop() {
    if (server) server->stop();
    if (listener.joinable()) listener.join();
    client.reset();
    server.reset();
  }

  struct Answer {
    int status = 0;
    std::string body;
  };

  Answer Get(const std::string& path) {
    const httplib::Result result = client->Get(path);
    if (!result) return {-1, "no answer: " + httplib::to_string(result.error())};
    return {result->status, result->body};
  }

  Answer Ask(const std::string& game, const std::string& result) {
    return Get(std::string(Base) + "ishighscore.php?gamename=" + game + "&submtdscore=" + result);
  }

  Answer Submit(const std::string& name, const std::string& score, const std::string& game) {
    return Get(std::string(Base) + "scoresubmitter.php?name=" + name + "&score=" + score +
               "&computer=M&gamename=" + game);
  }

  std::string Page() {
    const Answer page = Get(Base);
    EXPECT_EQ(page.status, 200);
    return page.body;
  }

  TempDatabase database;
  std::unique_ptr<ScoreStore> store;
  std::unique_ptr<SubmissionRateLimiter> limiter;
  std::unique_ptr<httplib::Server> server;
  std::thread listener;
  std::unique_ptr<httplib::Client> client;
  int port = 0;
};

TEST_F(HttpServiceTest, AnswersYesOrNoForTheTablesTop50) {
  EXPECT_EQ(Ask("taaverage", "0").body, "yes");
  for (int i = 0; i < ScoreTableSize; ++i)
    ASSERT_EQ(Submit("FILLER", std::to_string(400 + i), "taaverage").body, "stored\n");
  struct Case {
    const char* result;
    const char* answer;
  };
  for (const Case& c : {Case{"399", "no"}, Case{"400", "no"}, Case{"401", "yes"}, Case{"32767", "yes"}}) {
    const Answer answer = Ask("taaverage", c.result);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, c.answer) << c.result;
  }
  EXPECT_EQ(Ask("tahard", "0").body, "yes") << "another table is still empty";
}

TEST_F(HttpServiceTest, StoresADecodedNameAndShowsItOnThePage) {
  EXPECT_EQ(Submit("ANN%20LEE", "415", "taaverage").body, "stored\n");
  EXPECT_EQ(Submit("chicken", "570", "tshard").body, "stored\n");
  const std::string page = Page();
  const std::size_t row = page.find("ANN LEE");
  ASSERT_NE(row, std::string::npos) << page;
  EXPECT_NE(page.find("6:55", row), std::string::npos);
  EXPECT_NE(page.find("chicken"), std::string::npos);
  EXPECT_NE(page.find("570"), std::string::npos);
}

TEST_F(HttpServiceTest, RefusesEveryBadValueAndStoresNothing) {
  const std::string longest(31, 'A');
  struct Case {
    const char* why;
    std::string query;
  };
  const Case cases[] = {
      {"unknown game", "name=ANN&score=10&computer=M&gamename=tsmedium"},
      {"game in capitals", "name=ANN&score=10&computer=M&gamename=TSEASY"},
      {"no game", "name=ANN&score=10&computer=M"},
      {"game twice", "name=ANN&score=10&computer=M&gamename=tseasy&gamename=tshard"},
      {"negative score", "name=ANN&score=-10&computer=M&gamename=tseasy"},
      {"huge score", "name=ANN&score=327680&computer=M&gamename=tseasy"},
      {"time above 16 bits", "name=ANN&score=32768&computer=M&gamename=taeasy"},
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
    const Answer answer = Get(std::string(Base) + "scoresubmitter.php?" + c.query);
    EXPECT_EQ(answer.status, 400) << c.why;
    EXPECT_EQ(answer.body.rfind("bad request: ", 0), 0u) << c.why << ": " << answer.body;
  }
  for (const ScoreTableInfo& table : ScoreTables)
    EXPECT_TRUE(store->Table(table.gameName)->empty()) << table.gameName;
  // The same checks guard the question.
  for (const std::string& query : {std::string("gamename=nope&submtdscore=1"), std::string("gamename=taeasy"),
                                   std::string("gamename=taeasy&submtdscore=-1")}) {
    const Answer answer = Get(std::string(Base) + "ishighscore.php?" + query);
    EXPECT_EQ(answer.status, 400) << query;
    EXPECT_EQ(answer.body.find("yes"), std::string::npos) << query;
  }
}

TEST_F(HttpServiceTest, IgnoresUnknownParametersAndTheComputersValue) {
  EXPECT_EQ(Get(std::string(Base) + "scoresubmitter.php?name=ANN&score=10&gamename=tseasy").body, "stored\n");
  EXPECT_EQ(Get(std::string(Base) + "scoresubmitter.php?name=BOB&score=20&computer=PC&gamename=tseasy&x=%3C").body,
            "stored\n");
  EXPECT_EQ(Get(std::string(Base) + "scoresubmitter.php?name=CY&score=30&computer=&computer=M&gamename=tseasy").body,
            "stored\n");
  EXPECT_EQ(Get(std::string(Base) + "ishighscore.php?gamename=tseasy&submtdscore=5&lang=en").body, "yes");
  EXPECT_EQ(store->Table("tseasy")->size(), 3u);
}

TEST_F(HttpServiceTest, ANonQualifyingSubmissionStoresNothing) {
  for (int i = 0; i < ScoreTableSize; ++i) ASSERT_EQ(Submit("FILLER", "1000", "tshard").body, "stored\n");
  const Answer answer = Submit("LATE", "1000", "tshard");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "not a high score\n");
  EXPECT_EQ(Page().find("LATE"), std::string::npos);
}

TEST_F(HttpServiceTest, LimitsSubmissionsFromOneAddress) {
  Stop();
  Start(3);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Submit("ANN", std::to_string(10 + i), "tseasy").status, 200);
  const Answer over = Submit("FLOOD", "999", "tseasy");
  EXPECT_EQ(over.status, 429);
  EXPECT_EQ(store->Table("tseasy")->size(), 3u);
  EXPECT_EQ(Page().find("FLOOD"), std::string::npos);
  EXPECT_EQ(Ask("tseasy", "999").body, "yes") << "questions are not limited";
}

TEST_F(HttpServiceTest, ServesThePagesAndRefusesOtherPaths) {
  const Answer driver = Get("/download.php?name=nodriver");
  EXPECT_EQ(driver.status, 200);
  EXPECT_NE(driver.body.find("Mesa"), std::string::npos);
  EXPECT_EQ(Get("/download.php?name=other").status, 404);
  EXPECT_EQ(Get("/highscores/rotarix/secret.php").status, 404);
  EXPECT_EQ(Get("/highscores/rotarix/../../etc/passwd").status, 404);
  EXPECT_EQ(Get("/").status, 302);
  const std::string page = Page();
  for (const ScoreTableInfo& table : ScoreTables) {
    EXPECT_NE(page.find(std::string(table.modeTitle)), std::string::npos);
    EXPECT_NE(page.find(std::string(table.difficultyTitle)), std::string::npos);
  }
  EXPECT_EQ(Get(std::string(Base) + "ishighscore.php?gamename=taeasy&submtdscore=" + std::string(20000, '1')).status,
            414) << "an overlong request line is refused by the HTTP layer";
}

}  // namespace
