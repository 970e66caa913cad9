/*
 * Checks the URLs ScoreClient builds and the answers it reads, with each web request recorded in
 * the fake kit's log. Each test starts from FakeKit::Reset, fills a GameSession through Session,
 * calls GameName, IsHighScore or SubmitScore, and compares the logged URLs with ones built from
 * Service(). Between them the tests fix the table name for each mode and difficulty, the result
 * sent, the trimming and escaping of names, which replies qualify, that puzzle mode sends nothing,
 * and the order of probing, starting and fetching when a local server is not answering.
 */
#include "game/scores/score_client.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/build_settings.h"
#include "common/score_protocol.h"
#include "game/scores/score_requests.h"
#include "tests/fake_kit/fake_kit.h"

namespace {

// The score service of a test build: the default host, 127.0.0.1:8480.
std::string Service() { return "http://127.0.0.1:8480/highscores/rotarix/"; }

class ScoreClientTest : public ::testing::Test {
 protected:
  // Clears the fake kit's log and replies, so Fetched() holds only the requests of the test that
  // follows.
  void SetUp() override { FakeKit::Reset(); }

  void Session(GameMode mode, Difficulty difficulty, int16_t timeLeft, int16_t score) {
    session.mode = mode;
    session.difficulty = difficulty;
    session.timeLeft = timeLeft;
    session.score = score;
  }
  static const std::vector<std::string>& Fetched() { return FakeKit::GetLog().fetchedUrls; }

  GameSession session;
};

struct TableCase {
  GameMode mode;
  Difficulty difficulty;
  const char* gameName;
};

TEST_F(ScoreClientTest, EachModeAndDifficultyAsksItsOwnTableWithItsResult) {
  const TableCase cases[] = {
      {GameMode::TimeAttack, Difficulty::Easy, "taeasy"},
      {GameMode::TimeAttack, Difficulty::Average, "taaverage"},
      {GameMode::TimeAttack, Difficulty::Hard, "tahard"},
      {GameMode::TopScore, Difficulty::Easy, "tseasy"},
      {GameMode::TopScore, Difficulty::Average, "tsaverage"},
      {GameMode::TopScore, Difficulty::Hard, "tshard"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.gameName);
    // Reset inside the loop so each case sees exactly its own two requests.
    FakeKit::Reset();
    // 6:55 on the clock; a score counter of 57 is 570 points.
    Session(c.mode, c.difficulty, 415, 57);
    const char* name = ScoreClient::GameName(c.mode, c.difficulty);
    EXPECT_STREQ(name, c.gameName);
    // Time attack sends the seconds left and top score the points (ten per counter step), so the
    // same session yields 415 or 570.
    const std::string result = c.mode == GameMode::TimeAttack ? "415" : "570";

    ScoreClient::IsHighScore(name, session);
    ScoreClient::SubmitScore("ANN LEE", name, session);
    ASSERT_EQ(Fetched().size(), 2u);
    EXPECT_EQ(Fetched()[0],
              Service() + "ishighscore.php?gamename=" + c.gameName + "&submtdscore=" + result);
    // The space in ANN LEE goes out as %20, and computer=M follows the score for every table.
    EXPECT_EQ(Fetched()[1], Service() + "scoresubmitter.php?name=ANN%20LEE&score=" + result +
                                "&computer=M&gamename=" + c.gameName);
    // Through the system's proxy settings, as any web request of the player's.
    EXPECT_EQ(FakeKit::GetLog().fetchedDirect, (std::vector<bool>{false, false}));
  }
}

TEST_F(ScoreClientTest, AnEmptyNameIsSubmittedAsChicken) {
  Session(GameMode::TopScore, Difficulty::Hard, 0, 3);
  ScoreClient::SubmitScore("", "tshard", session);
  ASSERT_EQ(Fetched().size(), 1u);
  EXPECT_EQ(Fetched()[0],
            Service() + "scoresubmitter.php?name=chicken&score=30&computer=M&gamename=tshard");
}

TEST_F(ScoreClientTest, OuterSpacesAreDroppedAndANameOfSpacesIsSentAsChicken) {
  struct Case {
    const char* typed;
    const char* sent;
  };
  const Case cases[] = {
      {" ", "chicken"},           {"     ", "chicken"},     {"  ANN LEE ", "ANN%20LEE"},
      {"ANN  LEE", "ANN%20%20LEE"}, {"BO ", "BO"},          {"ZED", "ZED"},
  };
  // Only spaces at either end are dropped: the two inside ANN  LEE stay and become %20%20, while a
  // name of spaces alone falls back to chicken, as an empty one does.
  Session(GameMode::TimeAttack, Difficulty::Average, 415, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FakeKit::Reset();
    ScoreClient::SubmitScore(c.typed, "taaverage", session);
    ASSERT_EQ(Fetched().size(), 1u);
    EXPECT_EQ(Fetched()[0], Service() + "scoresubmitter.php?name=" + c.sent + "&score=415&computer=M&gamename=taaverage");
  }
}

TEST_F(ScoreClientTest, TheAnswerQualifiesOnlyWithALowerCaseYesSomewhere) {
  struct Reply {
    std::optional<std::string> body;
    bool qualifies;
  };
  // A reply qualifies when it contains lower-case yes anywhere, even inside HTML; capitals, an
  // empty body, no and a missing reply do not.
  const Reply replies[] = {
      {"yes", true},
      {"yes\n", true},
      {"<html><body>Result: yes, welcome</body></html>", true},
      {"YES", false},
      {"Yes", false},
      {"", false},
      {"no", false},
      {std::nullopt, false},  // no connection
  };
  Session(GameMode::TimeAttack, Difficulty::Easy, 300, 0);
  for (const Reply& reply : replies) {
    SCOPED_TRACE(reply.body.value_or("<no reply>"));
    // Set per case, so each IsHighScore call reads the body of its own row.
    FakeKit::SetDefaultFetchReply(reply.body);
    EXPECT_EQ(ScoreClient::IsHighScore("taeasy", session), reply.qualifies);
  }
}

TEST_F(ScoreClientTest, ThePuzzleModeNeverReachesTheService) {
  Session(GameMode::Puzzle, Difficulty::Easy, 415, 57);
  FakeKit::SetDefaultFetchReply("yes");
  // Puzzle has no table name, and neither call reaches the log even with a reply of yes waiting
  // and a table name given.
  EXPECT_STREQ(ScoreClient::GameName(GameMode::Puzzle, Difficulty::Easy), "");
  EXPECT_FALSE(ScoreClient::IsHighScore("taeasy", session));
  ScoreClient::SubmitScore("ANN", "taeasy", session);
  EXPECT_TRUE(Fetched().empty());
  EXPECT_TRUE(FakeKit::GetLog().outsideCalls.empty()) << "no server started or asked for";
}

// On a loopback host (the default build) a score server that is not running
// is started before each request, so that both reach it.
TEST_F(ScoreClientTest, TheLocalServerIsStartedBeforeEachRequestWhenNothingAnswers) {
  // Holds only where the build's score host is the loopback default.
  if (std::string(ScoreServiceHost) != "127.0.0.1:8480") GTEST_SKIP() << "a build for another host";
  Session(GameMode::TimeAttack, Difficulty::Easy, 300, 0);
  // With the host answering only once started, the first request's log shows a probe, a start of
  // the installed score server, a second probe and then the fetch.
  FakeKit::AnswerOnceStarted("127.0.0.1:8480");
  FakeKit::SetDefaultFetchReply("yes");
  ASSERT_TRUE(ScoreClient::IsHighScore("taeasy", session));
  // The server ended in between (its idle time passed while the name was typed).
  FakeKit::SetAnswering("127.0.0.1:8480", false);
  // Marked as not answering again, the submission repeats the whole probe, start, probe sequence
  // instead of relying on the earlier start.
  ScoreClient::SubmitScore("ANN", "taeasy", session);
  const std::string server = FakeKit::InstallPath("rotarix-score-server");
  EXPECT_EQ(FakeKit::GetLog().outsideCalls,
            (std::vector<std::string>{
                "probe 127.0.0.1:8480", "start " + server, "probe 127.0.0.1:8480",
                "fetch " + Service() + "ishighscore.php?gamename=taeasy&submtdscore=300",
                "probe 127.0.0.1:8480", "start " + server, "probe 127.0.0.1:8480",
                "fetch " + Service() + "scoresubmitter.php?name=ANN&score=300&computer=M&gamename=taeasy"}));
}

TEST(ScoreQueryValues, TypedTextCannotChangeWhatTheRequestAsks) {
  struct Case {
    const char* typed;
    const char* sent;
  };
  // Reserved characters are percent-encoded in upper-case hex, so a typed & or = stays inside the
  // name's value; letters, digits and -._~ pass unchanged, and UTF-8 is escaped byte by byte, 0xC3
  // 0xA9 giving %C3%A9.
  const Case cases[] = {
      {"JOHN DOE", "JOHN%20DOE"},
      {"A&score=99999", "A%26score%3D99999"},
      {"../x?y#z", "..%2Fx%3Fy%23z"},
      {"a+b%c", "a%2Bb%25c"},
      {"Az09-._~", "Az09-._~"},
      {"\xC3\xA9\n", "%C3%A9%0A"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(EncodeQueryValue(c.typed), c.sent);
  }
}

}  // namespace
