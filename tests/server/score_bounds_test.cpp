// The largest results the server takes (score_rules.h) follow from the
// game's rules; here those rules are the game's own code: how a game
// starts, and what one evaluation of the board can earn per ball it
// clears. A change to the game's scoring that lets a ball earn more fails
// here, before the server refuses real results.
#include <gtest/gtest.h>

#include "game/board/board_model.h"
#include "game/board/game_start.h"
#include "game/board/rules/match_scan.h"
#include "server/score_rules.h"

namespace {

int ClearedCells(const MarkGrid& marks) {
  int cleared = 0;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) cleared += marks.at(x, y) == -1 ? 1 : 0;
  return cleared;
}

struct Earned {
  int points = 0;  // the score counter, not yet times ten
  int seconds = 0;
  int cleared = 0;
};

Earned Evaluate(const Board& board) {
  GameSession session;
  MarkGrid marks;
  ScanForLines(board, marks, session);
  return {session.score, session.timeLeft, ClearedCells(marks)};
}

Board Filled(Cell value) {
  Board board;
  for (int x = 0; x < BoardSize; ++x)
    for (int y = 0; y < BoardSize; ++y) board.at(x, y) = value;
  return board;
}

TEST(ScoreBounds, AGameStartsWithTheClockAndTheBallsTheBoundsCount) {
  for (const Difficulty difficulty : {Difficulty::Easy, Difficulty::Average, Difficulty::Hard}) {
    for (const GameMode mode : {GameMode::TimeAttack, GameMode::TopScore}) {
      Board board;
      GameSession session;
      BoardAnimation animation;
      RandomGenerator random;
      random.Seed(12345);
      session.mode = mode;
      session.difficulty = difficulty;
      StartGame(board, session, animation, random);
      int balls = 0;
      for (int x = 0; x < BoardSize; ++x)
        for (int y = 0; y < BoardSize; ++y) balls += board.at(x, y) >= 0 ? 1 : 0;
      const int number = DifficultyNumber(difficulty);
      EXPECT_EQ(balls + session.ballsLeft, BallsInAGame(number)) << number;
      EXPECT_EQ(session.timeLeft, GameRules::StartingSeconds);
      EXPECT_EQ(session.score, 0);
      EXPECT_EQ(BoardSize, GameRules::LongestLine);
    }
  }
}

TEST(ScoreBounds, NoBallEarnsMoreThanTheBoundsAllow) {
  constexpr int PointsPerBall = 448;   // two black lines of nine: 2 x 4 x 8 x 7
  constexpr int SecondsPerBall = 168;  // 2 x 3 x 8 x 7 / 2
  // A whole board of black balls is the best there is: every ball in a line
  // of nine across and one down. Its points are past the game's 16-bit
  // counter; its seconds reach exactly the bound's figure per ball.
  const Earned allBlack = Evaluate(Filled(CellCode::Black));
  EXPECT_EQ(allBlack.cleared, 81);
  EXPECT_EQ(allBlack.seconds, SecondsPerBall * 81);
  // A cross of two black lines of nine: the ball where they meet is in both.
  Board cross = Filled(CellCode::Empty);
  for (int i = 0; i < BoardSize; ++i) {
    cross.at(i, 4) = CellCode::Black;
    cross.at(4, i) = CellCode::Black;
  }
  const Earned crossed = Evaluate(cross);
  EXPECT_EQ(crossed.cleared, 17);
  EXPECT_EQ(crossed.points, 2 * 4 * 9 * 8 * 7);
  EXPECT_EQ(crossed.seconds, 2 * 3 * 9 * 8 * 7 / 2);
  // Many boards with long lines of ordinary and black balls: never more per
  // cleared ball.
  RandomGenerator random;
  random.Seed(2024);
  for (int trial = 0; trial < 2000; ++trial) {
    Board board;
    for (int x = 0; x < BoardSize; ++x)
      for (int y = 0; y < BoardSize; ++y)
        board.at(x, y) =
            random.Next() % 3 == 0 ? CellCode::Empty : (random.Next() % 2 ? CellCode::Black : Cell{3});
    const Earned earned = Evaluate(board);
    ASSERT_LE(earned.points, PointsPerBall * earned.cleared) << trial;
    ASSERT_LE(earned.seconds, SecondsPerBall * earned.cleared) << trial;
  }
  // The figures the bounds are made of.
  EXPECT_EQ(LargestTimeLeft(1), 600 + SecondsPerBall * (81 + 50));
  EXPECT_EQ(LargestTimeLeft(2), 600 + SecondsPerBall * (81 + 100));
  EXPECT_EQ(LargestTimeLeft(3), 32767) << "past the 16-bit clock";
  for (int difficulty = 1; difficulty <= 3; ++difficulty)
    EXPECT_EQ(LargestShownScore(difficulty), 327670) << "past the 16-bit counter at " << difficulty;
}

}  // namespace
