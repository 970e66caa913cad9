// Starting a game in each mode and difficulty, restarting, choosing a mode
// and putting a puzzle level in place, as plain steps.
#include "game/board/game_start.h"

#include <gtest/gtest.h>

#include "game/board/rules/random_fill.h"
#include "tests/board/board_test_support.h"

namespace {

// For each random-fill mode and difficulty, StartGame runs on a session left by a finished game
// (score 321, time -4, both flags set), so every reset it must make shows: balls 50, 100 or 150 by
// difficulty, slide rows back to -1, the drop offset kept at 9.
TEST(StartGame, ARandomBoardGameStartsWithItsCountersForEachDifficulty) {
  struct Case {
    Difficulty difficulty;
    int ballsLeft;
  };
  for (GameMode mode : {GameMode::TimeAttack, GameMode::TopScore}) {
    for (const Case& c : {Case{Difficulty::Easy, 50}, Case{Difficulty::Average, 100}, Case{Difficulty::Hard, 150}}) {
      SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(mode) << " balls " << c.ballsLeft);
      Board board;
      GameSession session;
      session.mode = mode;
      session.difficulty = c.difficulty;
      session.score = 321;
      session.timeLeft = -4;
      session.gameOver = true;
      session.levelUnreadable = true;
      BoardAnimation anim;
      anim.slideLeftRow = 2;
      anim.slideRightRow = 5;
      anim.dropOffset = 9;  // a running fall goes on over the new board
      RandomGenerator random;
      random.Seed(99);
      EXPECT_EQ(StartGame(board, session, anim, random), GameStartNeed::Nothing);
      EXPECT_EQ(session.ballsLeft, c.ballsLeft);
      EXPECT_EQ(session.score, 0);
      EXPECT_EQ(session.timeLeft, 600);
      EXPECT_FALSE(session.gameOver);
      EXPECT_FALSE(session.levelUnreadable);
      EXPECT_EQ(anim.slideLeftRow, -1);
      EXPECT_EQ(anim.slideRightRow, -1);
      EXPECT_EQ(anim.dropOffset, 9);
      // A second generator seeded with the same 99 replays the draws, so the started board must be
      // exactly FillBoardRandom's output from the game's own generator.
      Board expected;
      RandomGenerator replay;
      replay.Seed(99);
      FillBoardRandom(expected, replay);
      EXPECT_EQ(board, expected) << "the board comes from the game's generator";
    }
  }
}

// In the puzzle mode StartGame keeps score and time, clears the over flag and returns the next
// need: levels 1 and 10 ask for their level, 11 for the closing screen.
TEST(StartGame, APuzzleStartKeepsScoreAndTimeAndAsksForItsLevelOrTheClosingScreen) {
  struct Case {
    int level;
    GameStartNeed need;
  };
  for (const Case& c : {Case{1, GameStartNeed::PuzzleLevel}, Case{10, GameStartNeed::PuzzleLevel},
                        Case{11, GameStartNeed::AllLevelsDone}}) {
    SCOPED_TRACE(c.level);
    // A lone ball in the top-left cell shows the board is neither cleared nor refilled here.
    Board board = BoardFromRows({"1........", ".........", ".........", ".........", ".........", ".........",
                                 ".........", ".........", "........."});
    GameSession session;
    session.mode = GameMode::Puzzle;
    session.difficulty = Difficulty::Hard;
    session.level = static_cast<int16_t>(c.level);
    session.score = 77;
    session.timeLeft = 12;
    session.gameOver = true;
    BoardAnimation anim;
    RandomGenerator random;
    EXPECT_EQ(StartGame(board, session, anim, random), c.need);
    EXPECT_EQ(session.score, 77);
    EXPECT_EQ(session.timeLeft, 12);
    // 150 is the count the first test gives Hard, the difficulty set above.
    EXPECT_EQ(session.ballsLeft, 150);
    EXPECT_FALSE(session.gameOver);
    EXPECT_EQ(board.at(0, 0), 1) << "the board is the level's to fill";
    EXPECT_EQ(random.state, 0u) << "no draw in the puzzle mode";
  }
}

// ChooseMode puts the level back to 1 from 7; the second call checks the mode alone.
TEST(StartGame, RestartAsksForANewBoardAndChoosingAModeStartsAtLevelOne) {
  GameSession session;
  session.boardReady = true;
  RequestRestart(session);
  EXPECT_FALSE(session.boardReady);
  session.level = 7;
  ChooseMode(session, GameMode::Puzzle);
  EXPECT_EQ(session.mode, GameMode::Puzzle);
  EXPECT_EQ(session.level, 1);
  ChooseMode(session, GameMode::TimeAttack);
  EXPECT_EQ(session.mode, GameMode::TimeAttack);
}

// PutPuzzleLevel copies the level board and gives as many moves as the level number: level 7 gets
// 7.
TEST(PuzzleLevels, ALevelGivesAsManyMovesAsItsNumberAndAnUnreadableOneEndsTheGame) {
  const Board level = BoardFromRows({".........", ".........", ".........", ".........", ".........", ".........",
                                     ".........", ".........", "33......3"});
  Board board;
  GameSession session;
  session.mode = GameMode::Puzzle;
  session.level = 7;
  PutPuzzleLevel(board, session, level);
  EXPECT_EQ(board, level);
  EXPECT_EQ(session.movesLeft, 7);
  EXPECT_FALSE(PuzzleLevelUnreadable(session));

  // A level that cannot be read leaves an empty board, no move and the game over.
  FailPuzzleLevel(board, session);
  EXPECT_EQ(board, EmptyBoard());
  EXPECT_EQ(session.movesLeft, 0);
  EXPECT_TRUE(session.gameOver);
  EXPECT_TRUE(PuzzleLevelUnreadable(session));
  // The check reads the mode too, so the same flags in TopScore answer false.
  session.mode = GameMode::TopScore;
  EXPECT_FALSE(PuzzleLevelUnreadable(session)) << "only a puzzle level can be unreadable";
}

}  // namespace
