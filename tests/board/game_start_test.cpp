// Starting a game in each mode and difficulty, restarting and choosing a mode.
#include <gtest/gtest.h>

#include <vector>

#include "game/board/game_start.h"
#include "game/board/rules/random_fill.h"
#include "tests/board/board_fixture.h"

namespace {

class GameStart : public BoardFixture {};

TEST_F(GameStart, ARandomBoardGameStartsWithItsCountersForEachDifficulty) {
  for (GameMode mode : {GameMode::TimeAttack, GameMode::TopScore}) {
    for (Difficulty difficulty : {Difficulty::Easy, Difficulty::Average, Difficulty::Hard}) {
      game().session.mode = mode;
      game().session.difficulty = difficulty;
      game().session.score = 321;
      game().session.timeLeft = -4;
      game().session.gameOver = true;
      game().anim.slideLeftRow = 2;
      game().anim.slideRightRow = 5;
      game().random.Seed(99);
      StartGame();
      EXPECT_EQ(game().session.ballsLeft, 50 * DifficultyNumber(difficulty));
      EXPECT_EQ(game().session.score, 0);
      EXPECT_EQ(game().session.timeLeft, 600);
      EXPECT_FALSE(game().session.gameOver);
      EXPECT_EQ(game().anim.slideLeftRow, -1);
      EXPECT_EQ(game().anim.slideRightRow, -1);
      Board expected;
      RandomGenerator random;
      random.Seed(99);
      FillBoardRandom(expected, random);
      EXPECT_EQ(game().board, expected) << "the board comes from the game's generator";
    }
  }
}

TEST_F(GameStart, APuzzleStartKeepsScoreAndTimeAndLoadsTheLevel) {
  WriteLevel(4, "0 0 2 2 4\n");
  game().session.mode = GameMode::Puzzle;
  game().session.difficulty = Difficulty::Hard;
  game().session.level = 4;
  game().session.score = 77;
  game().session.timeLeft = 12;
  StartGame();
  EXPECT_EQ(game().session.score, 77);
  EXPECT_EQ(game().session.timeLeft, 12);
  EXPECT_EQ(game().session.movesLeft, 4);
  EXPECT_EQ(game().session.ballsLeft, 150);
  EXPECT_EQ(game().board.at(0, 0), 1);
  EXPECT_EQ(game().board.at(3, 0), 2);
  EXPECT_EQ(game().board.at(4, 0), 3);
  EXPECT_EQ(game().board.at(5, 0), CellCode::Empty);
}

TEST_F(GameStart, RestartAsksForANewBoardAndChoosingAModeStartsAtLevelOne) {
  game().session.boardReady = true;
  RequestRestart();
  EXPECT_FALSE(game().session.boardReady);
  game().session.level = 7;
  ChooseMode(3);
  EXPECT_EQ(game().session.mode, GameMode::Puzzle);
  EXPECT_EQ(game().session.level, 1);
  ChooseMode(1);
  EXPECT_EQ(game().session.mode, GameMode::TimeAttack);
}

}  // namespace
