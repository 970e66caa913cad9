// The evaluation of an idle board in the game: clearing with its sound, the
// end of the clearing with new balls, the fall's landing, and how each mode's
// game ends.
#include <gtest/gtest.h>

#include <vector>

#include "game/board/game_start.h"
#include "game/board/match_resolution.h"
#include "game/board/rules/board_text.h"
#include "game/board/rules/colour_counts.h"
#include "tests/board/board_fixture.h"
#include "tests/board/board_test_support.h"

namespace {

class Resolution : public BoardFixture {};

// A full board without any line: colours 1..7 in a pattern, black nowhere.
Board FullBoardWithoutLines() {
  Board board;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) board.at(x, y) = static_cast<Cell>(1 + (x + 2 * y) % 7);
  return board;
}

// Two balls of every colour, on the floor, no line.
Board TwoOfEveryColour() {
  return BoardFromRows({".........", ".........", ".........", ".........", ".........",
                        ".........", ".........", "12345678.", "87654321."});
}

TEST_F(Resolution, ALineBecomesClearingScoresAndPlaysOneSoundPerDetection) {
  game().session.mode = GameMode::TimeAttack;
  game().session.timeLeft = 100;
  Board board = FullBoardWithoutLines();
  for (int x = 2; x <= 5; ++x) board.at(x, 8) = 8;  // a black line of four
  game().board = board;
  FakeKit::SetClock(5000);
  EvaluateBoard();
  EXPECT_TRUE(game().anim.clearing);
  EXPECT_EQ(game().anim.animStep, 0);
  EXPECT_EQ(game().anim.animTimer, 5000u);
  EXPECT_EQ(game().session.score, 96);
  EXPECT_EQ(game().session.timeLeft, 136);
  EXPECT_EQ(FakeKit::SoundCount("Clear.ogg"), 2);
  for (int x = 0; x < BoardSize; ++x)
    EXPECT_EQ(game().board.at(x, 8), x >= 2 && x <= 5 ? CellCode::Clearing : board.at(x, 8)) << x;
  EXPECT_FALSE(game().session.gameOver);
}

TEST_F(Resolution, TheGameEndsAsEachModeSays) {
  struct Case {
    const char* name;
    GameMode mode;
    int timeLeft;
    bool twoOfEach;
    bool over;
  };
  const std::vector<Case> cases = {
      {"time attack out of time", GameMode::TimeAttack, 0, false, true},
      {"time attack below zero", GameMode::TimeAttack, -3, false, true},
      {"time attack with time", GameMode::TimeAttack, 1, false, false},
      {"time attack, no colour with three", GameMode::TimeAttack, 50, true, true},
      {"top score ignores the clock", GameMode::TopScore, 0, false, false},
      {"top score, no colour with three", GameMode::TopScore, 50, true, true},
      {"puzzle ignores the clock", GameMode::Puzzle, -20, false, false},
  };
  for (const Case& c : cases) {
    ResetGameState();
    game().display = std::make_unique<KDisplay>();
    game().prefs.online = 0;  // the end-of-game box returns at once
    game().session.mode = c.mode;
    game().session.timeLeft = static_cast<int16_t>(c.timeLeft);
    game().session.ballsLeft = 100;  // balls still to come do not keep a game going
    game().session.movesLeft = 3;
    game().session.level = 4;
    game().board = c.twoOfEach ? TwoOfEveryColour() : FullBoardWithoutLines();
    EvaluateBoard();
    EXPECT_EQ(game().session.gameOver, c.over) << c.name;
  }
}

TEST_F(Resolution, FinishingTheClearingEmptiesTheCellsAndDropsBallsOnlyOutsideThePuzzle) {
  struct Case {
    GameMode mode;
    bool mayDrop;
  };
  for (const Case& c : std::vector<Case>{{GameMode::Puzzle, false}, {GameMode::TimeAttack, true}, {GameMode::TopScore, true}}) {
    int dropped = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      game().session = GameSession{};
      game().session.mode = c.mode;
      game().session.ballsLeft = 100;
      game().random.Seed(seed);
      game().board = BoardFromRows({"*********", "*********", ".........", ".........", ".........",
                                    ".........", ".........", ".........", "123456712"});
      game().anim.clearing = true;
      const int pops = FakeKit::SoundCount("Pop.wav");
      FinishClearing();
      EXPECT_FALSE(game().anim.clearing);
      const int balls = 100 - game().session.ballsLeft;
      dropped += balls;
      EXPECT_EQ(FakeKit::SoundCount("Pop.wav") - pops, balls);
      for (int x = 0; x < BoardSize; ++x) {
        EXPECT_NE(game().board.at(x, 1), CellCode::Clearing);
        if (game().board.at(x, 0) != CellCode::Empty) {
          EXPECT_TRUE(c.mayDrop);
        }
      }
    }
    if (c.mayDrop) {
      EXPECT_GT(dropped, 0);
    } else {
      EXPECT_EQ(dropped, 0);
    }
  }
}

TEST_F(Resolution, AGravityStepPlaysTheLandingSoundOnlyWhenABallStandsBelowTheTop) {
  game().board = EmptyBoard();
  GravityStep();
  EXPECT_EQ(FakeKit::SoundCount("Set.wav"), 0);
  game().board.at(3, 6) = 2;
  GravityStep();
  EXPECT_EQ(game().board.at(3, 7), 2);
  EXPECT_EQ(FakeKit::SoundCount("Set.wav"), 1);
}

TEST_F(Resolution, APuzzlesLastMoveIsResolvedBeforeTheGameIsOver) {
  game().session.mode = GameMode::Puzzle;
  game().session.level = 2;
  game().session.movesLeft = 0;
  WriteLevel(3, LevelTextOf(TwoOfEveryColour()));
  // The last move made a line whose clearing lets a ball fall into another.
  game().board = BoardFromRows({".........", ".........", ".........", ".........", ".........",
                                "2........", "1........", "1........", "122......"});
  EvaluateBoard();
  EXPECT_FALSE(game().session.gameOver) << "a clearing is running";
  RunBoardFrames();
  EXPECT_EQ(game().session.level, 3) << "the cleared board completes the level\n" << BoardToText(game().board);
  EXPECT_FALSE(game().session.gameOver);
  EXPECT_EQ(game().session.movesLeft, 3);
  EXPECT_EQ(FakeKit::SoundCount("Levelup.ogg"), 1);
}

TEST_F(Resolution, APuzzleEndsWhenTheMovesAreGoneAndBallsAreLeft) {
  game().session.mode = GameMode::Puzzle;
  game().session.level = 2;
  game().session.movesLeft = 0;
  game().board = BoardFromRows({".........", ".........", ".........", ".........", ".........",
                                ".........", ".........", "....2....", "1112...2."});
  EvaluateBoard();
  EXPECT_FALSE(game().session.gameOver);
  RunBoardFrames();
  EXPECT_TRUE(game().session.gameOver) << BoardToText(game().board);
  EXPECT_EQ(game().session.level, 2);
}

}  // namespace
