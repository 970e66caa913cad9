// The evaluation of an idle board as plain steps: the end of a game in each
// mode, the lines found with their score, the end of the clearing with new
// balls, as tables.
#include "game/board/match_resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/rules/board_text.h"
#include "game/board/rules/colour_counts.h"
#include "tests/board/board_test_support.h"

namespace {

// A full board without any line: colours 1..7 in a pattern, black nowhere.
Board FullBoardWithoutLines() {
  // Cell (x, y) holds 1 + (x + 2y) % 7, so row neighbours differ by 1 and column neighbours by 2
  // modulo 7, and no two touching cells share a colour: (0, 0) is 1, (1, 0) is 2, (0, 1) is 3.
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

// What ends a game, for each mode: the three end steps of an evaluation in
// their order, on a settled board.
TEST(EndOfGame, EachModeEndsAsItsRulesSay) {
  // Lost and OutOfMoves come from steps with no result of their own, so the test reads them from
  // the change of gameOver.
  enum class Ends { No, Lost, Won, LevelUp, OutOfMoves };
  struct Case {
    const char* name;
    GameMode mode;
    int timeLeft, movesLeft, level;
    Board board;
    bool alreadyOver;
    Ends ends;
  };
  // Time is checked first, so a time-attack game out of time with no colour of three ends only as
  // Lost; an already-over game wins nothing; level 10 cleared still rises to 11, but the
  // already-over case at level 11 does not.
  const Case cases[] = {
      {"time attack out of time", GameMode::TimeAttack, 0, 3, 4, FullBoardWithoutLines(), false, Ends::Lost},
      {"time attack below zero", GameMode::TimeAttack, -3, 3, 4, FullBoardWithoutLines(), false, Ends::Lost},
      {"time attack with time", GameMode::TimeAttack, 1, 3, 4, FullBoardWithoutLines(), false, Ends::No},
      {"time attack, no colour with three", GameMode::TimeAttack, 50, 3, 4, TwoOfEveryColour(), false, Ends::Won},
      {"time attack lost on time is not won", GameMode::TimeAttack, 0, 3, 4, TwoOfEveryColour(), false, Ends::Lost},
      {"won only once", GameMode::TopScore, 50, 3, 4, TwoOfEveryColour(), true, Ends::No},
      {"top score ignores the clock", GameMode::TopScore, 0, 3, 4, FullBoardWithoutLines(), false, Ends::No},
      {"top score, no colour with three", GameMode::TopScore, 50, 3, 4, TwoOfEveryColour(), false, Ends::Won},
      {"puzzle ignores the clock", GameMode::Puzzle, -20, 3, 4, FullBoardWithoutLines(), false, Ends::No},
      {"puzzle with balls is not cleared", GameMode::Puzzle, 0, 3, 4, TwoOfEveryColour(), false, Ends::No},
      {"puzzle cleared", GameMode::Puzzle, 0, 3, 4, EmptyBoard(), false, Ends::LevelUp},
      {"the tenth level cleared", GameMode::Puzzle, 0, 3, 10, EmptyBoard(), false, Ends::LevelUp},
      {"no level after the last", GameMode::Puzzle, 0, 3, 11, EmptyBoard(), true, Ends::No},
      {"puzzle out of moves", GameMode::Puzzle, 0, 0, 4, TwoOfEveryColour(), false, Ends::OutOfMoves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSession session;
    session.mode = c.mode;
    session.timeLeft = static_cast<int16_t>(c.timeLeft);
    session.ballsLeft = 100;  // balls still to come do not keep a game going
    session.movesLeft = static_cast<int16_t>(c.movesLeft);
    session.level = static_cast<int16_t>(c.level);
    session.gameOver = c.alreadyOver;
    const BoardAnimation idle;
    const ColourCounts counts = CountColours(c.board);

    // The steps run in the evaluation's order; gameOver is read again just before the last step,
    // so a game ended by time or a win is not counted as out of moves.
    EndTimedOutGame(session);
    const bool lost = session.gameOver && !c.alreadyOver;
    const bool won = EndWonGame(session, counts);
    const bool levelUp = CompleteClearedLevel(session, counts);
    const bool overBefore = session.gameOver;
    EndGameOutOfMoves(session, idle);
    const bool outOfMoves = session.gameOver && !overBefore;

    EXPECT_EQ(lost, c.ends == Ends::Lost);
    EXPECT_EQ(won, c.ends == Ends::Won);
    EXPECT_EQ(levelUp, c.ends == Ends::LevelUp);
    // A level-up adds exactly one to the level.
    EXPECT_EQ(session.level, c.level + (levelUp ? 1 : 0));
    EXPECT_EQ(outOfMoves, c.ends == Ends::OutOfMoves);
    EXPECT_EQ(session.gameOver, c.alreadyOver || c.ends == Ends::Lost || c.ends == Ends::Won ||
                                    c.ends == Ends::OutOfMoves);
  }
}

// Each case sets one field of an otherwise idle animation, and any one of them keeps a puzzle with
// no move left going.
TEST(EndOfGame, APuzzleIsNotOutOfMovesWhileTheBoardStillMoves) {
  struct Case {
    const char* name;
    void (*arrange)(BoardAnimation&);
  };
  const Case cases[] = {
      {"clearing", [](BoardAnimation& a) { a.clearing = true; }},
      {"falling", [](BoardAnimation& a) { a.dropOffset = 5; }},
      {"sliding left", [](BoardAnimation& a) { a.slideLeftRow = 2; }},
      {"sliding right", [](BoardAnimation& a) { a.slideRightRow = 7; }},
  };
  for (const Case& c : cases) {
    GameSession session;
    session.mode = GameMode::Puzzle;
    session.movesLeft = 0;
    BoardAnimation anim;
    c.arrange(anim);
    EndGameOutOfMoves(session, anim);
    EXPECT_FALSE(session.gameOver) << c.name;
  }
}

// The flag marks the empty board of a level that could not be read, so it is not taken as cleared
// and the level stays 5.
TEST(EndOfGame, AnUnreadableLevelsEmptyBoardIsNoClearedLevel) {
  GameSession session;
  session.mode = GameMode::Puzzle;
  session.level = 5;
  session.levelUnreadable = true;
  EXPECT_FALSE(CompleteClearedLevel(session, CountColours(EmptyBoard())));
  EXPECT_EQ(session.level, 5);
}

// Traced from the table: three 1s give one detection, 6 points and 3 seconds; the L of five gives
// two, its column and its row through the shared corner, with twice that score and time; four
// black balls give two, 96 points and 36 seconds; pairs and a column of two find nothing.
TEST(StartClearingLines, MarksTheLinesScoresThemAndStartsTheBursts) {
  struct Case {
    const char* name;
    BoardRows rows;
    int detections, score, seconds;
  };
  const Case cases[] = {
      {"a line of three", {".........", ".........", ".........", ".........", ".........", ".........",
                           ".........", ".........", "111......"}, 1, 6, 3},
      {"a black line of four", {".........", ".........", ".........", ".........", ".........", ".........",
                                ".........", ".........", "..8888..."}, 2, 96, 36},
      {"an L of five", {".........", ".........", ".........", ".........", ".........", ".........",
                        "3........", "3........", "333......"}, 2, 12, 6},
      {"nothing", {".........", ".........", ".........", ".........", ".........", ".........", ".........",
                   "1........", "12.21.2.."}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board = BoardFromRows(c.rows);
    MarkGrid marks;
    GameSession session;
    session.timeLeft = 100;
    BoardAnimation anim;
    anim.animStep = 9;
    anim.animTimer = 1;
    // 5000 is the time stamp: a found line restarts the step counter at 0 and sets the timer to
    // it, while a board with none leaves 9 and 1 alone.
    EXPECT_EQ(StartClearingLines(board, marks, session, anim, 5000), c.detections);
    EXPECT_EQ(session.score, c.score);
    EXPECT_EQ(session.timeLeft, 100 + c.seconds);
    EXPECT_EQ(anim.clearing, c.detections > 0);
    EXPECT_EQ(anim.animStep, c.detections > 0 ? 0 : 9);
    EXPECT_EQ(anim.animTimer, c.detections > 0 ? 5000u : 1u);
    // Only cells that held a ball may turn to Clearing; every other cell must keep its value.
    for (int x = 0; x < BoardSize; ++x)
      for (int y = 0; y < BoardSize; ++y) {
        const Cell before = BoardFromRows(c.rows).at(x, y);
        if (board.at(x, y) == CellCode::Clearing) {
          EXPECT_NE(before, CellCode::Empty) << x << "," << y;
        } else {
          EXPECT_EQ(board.at(x, y), before) << x << "," << y;
        }
      }
  }
}

// FinishClearing empties the two '*' rows and, outside the puzzle, may put new balls in row 0,
// each taken from ballsLeft and counted in its result.
TEST(FinishClearing, EmptiesTheCellsAndDropsBallsOnlyOutsideThePuzzle) {
  struct Case {
    GameMode mode;
    bool mayDrop;
  };
  for (const Case& c : {Case{GameMode::Puzzle, false}, Case{GameMode::TimeAttack, true}, Case{GameMode::TopScore, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    int dropped = 0;
    // Twenty seeds, because one seed may drop no ball; only the total across seeds must be above
    // zero outside the puzzle.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      Board board = BoardFromRows({"*********", "*********", ".........", ".........", ".........",
                                   ".........", ".........", ".........", "123456712"});
      GameSession session;
      session.mode = c.mode;
      session.ballsLeft = 100;
      BoardAnimation anim;
      anim.clearing = true;
      RandomGenerator random;
      random.Seed(seed);
      const int reported = FinishClearing(board, session, anim, random);
      EXPECT_FALSE(anim.clearing);
      EXPECT_EQ(reported, 100 - session.ballsLeft);
      dropped += reported;
      int inTopRow = 0;
      for (int x = 0; x < BoardSize; ++x) {
        EXPECT_EQ(board.at(x, 1), CellCode::Empty);
        if (board.at(x, 0) != CellCode::Empty) ++inTopRow;
      }
      EXPECT_EQ(inTopRow, reported);
    }
    if (c.mayDrop) {
      EXPECT_GT(dropped, 0);
    } else {
      EXPECT_EQ(dropped, 0);
    }
  }
}

}  // namespace
